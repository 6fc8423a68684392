/*
 * Builds one row on a tinted panel: a pause symbol, a text and the enable button. The banner
 * changes no state itself; a click leaves it as enableRequested, which ToolPage answers by
 * enabling the plug-in in the model.
 */
#include "Tessra/Pages/Tool/ToolDisabledBanner.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Tool/TintedPanel.h"
#include "TessraCore/Foundation/L10n.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

ToolDisabledBanner::ToolDisabledBanner(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolPage.disabledBanner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TintedPanel(&TessraColors::secondaryText, 0.08, 12, 14, this);
    outer->addWidget(panel);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new TessraSymbolView(QStringLiteral("pause.circle.fill"), 16, &TessraColors::secondaryText, panel));
    auto* text = new TessraText(QString::fromStdString(L10n::string("tool.disabled")), panel);
    text->setObjectName(QStringLiteral("toolPage.disabledText"));
    text->setTextFont(TessraFonts::callout());
    // The stretch gives the text the spare width and so pushes the button to the trailing edge.
    row->addWidget(text, 1);
    m_enable = new TessraGlassButton(QString::fromStdString(L10n::string("action.enable")), TessraColors::accent(),
                                     std::nullopt, panel);
    m_enable->setObjectName(QStringLiteral("toolPage.enable"));
    row->addWidget(m_enable);
    panel->body()->addLayout(row);

    // Signal to signal: the checked flag of clicked is dropped, because enableRequested takes no
    // argument.
    connect(m_enable, &QAbstractButton::clicked, this, &ToolDisabledBanner::enableRequested);
}

} // namespace tessra
