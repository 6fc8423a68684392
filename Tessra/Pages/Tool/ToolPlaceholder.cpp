/*
 * Fills a glass panel with a symbol and title row above a secondary description that names the
 * plug-in's runtime type. ToolPage falls back to it when a plug-in has neither a built-in page, a
 * native view nor schema pages. The texts are looked up once, in the constructor, so showing
 * another runtime takes a new widget.
 */
#include "Tessra/Pages/Tool/ToolPlaceholder.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageText.h"
#include "TessraCore/Foundation/L10n.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

ToolPlaceholder::ToolPlaceholder(const QString& runtime, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolPage.placeholder"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TessraGlassPanel(12, std::nullopt, false, this);
    panel->body()->setContentsMargins(18, 18, 18, 18);
    panel->body()->setSpacing(10);
    outer->addWidget(panel);

    auto* label = new QHBoxLayout;
    label->setSpacing(6);
    label->addWidget(new TessraSymbolView(QStringLiteral("wrench.and.screwdriver"), 15, &TessraColors::primaryText, panel));
    auto* title = new TessraText(QString::fromStdString(L10n::string("tool.placeholder.title")), panel);
    title->setObjectName(QStringLiteral("toolPage.placeholderTitle"));
    title->setTextFont(TessraFonts::headline());
    // With the stretch on the title, the symbol keeps its own width and stays next to the text.
    label->addWidget(title, 1);
    panel->body()->addLayout(label);

    // The raw runtime value goes through PageText::runtimeName first; the result fills the one
    // argument of the description's format.
    auto* description = new TessraText(
        QString::fromStdString(L10n::format("tool.placeholder.description", {PageText::runtimeName(runtime.toStdString()).toStdString()})), panel);
    description->setObjectName(QStringLiteral("toolPage.placeholderDescription"));
    description->setTextFont(TessraFonts::callout());
    description->setTone(TessraTextTone::secondary);
    panel->body()->addWidget(description);
}

} // namespace tessra
