/*
 * Assembles a spinner and a text in one row on an untinted glass panel. The constructor does all
 * the work and keeps no pointers to the parts; their object names are the way to find them later.
 */
#include "InterfaceKit/TessraUICore/TessraBusyCard.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

TessraBusyCard::TessraBusyCard(const QString& text, QWidget* parent) : TessraGlassPanel(12, std::nullopt, false, parent)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    auto* spinner = new TessraProgressSpinner(16, this);
    spinner->setObjectName(QStringLiteral("busySpinner"));
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    auto* label = new TessraText(text, this);
    label->setObjectName(QStringLiteral("busyText"));
    label->setTextFont(TessraFonts::callout());
    label->setTone(TessraTextTone::secondary);
    // The stretch factor gives the text all the spare width, so the spinner stays at the leading
    // edge.
    row->addWidget(label, 1);
    body()->addLayout(row);
}

} // namespace tessra
