/*
 * Holds a single text label in a layout without margins, so the hint is no larger than its label
 * needs, and gives that label the caption font and tertiary tone.
 */
#include "InterfaceKit/TessraUICore/TessraSettingsHint.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QVBoxLayout>

namespace tessra {

TessraSettingsHint::TessraSettingsHint(const QString& text, QWidget* parent)
    : QWidget(parent), m_label(new TessraText(text, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setObjectName(QStringLiteral("settingsHint"));
    m_label->setTextFont(TessraFonts::caption());
    m_label->setTone(TessraTextTone::tertiary);
    layout->addWidget(m_label);
}

} // namespace tessra
