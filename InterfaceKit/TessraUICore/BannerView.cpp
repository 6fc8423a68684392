/*
 * Builds a notice as a glass panel inset within a plain widget, with a row of symbol, selectable
 * text and close button. The error flag picks the symbol and its colour once, at construction.
 * Closing only emits a signal, so the banner neither hides nor deletes itself.
 */
#include "InterfaceKit/TessraUICore/BannerView.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

BannerView::BannerView(const QString& text, bool isError, QWidget* parent)
    : QWidget(parent), m_panel(new TessraGlassPanel(10, std::nullopt, false, this))
{
    auto* outer = new QVBoxLayout(this);
    // The side and top margins keep the panel clear of the container's edges; the bottom has none,
    // so whatever follows sits directly below the panel.
    outer->setContentsMargins(20, 12, 20, 0);
    outer->addWidget(m_panel);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    // The colour is passed as a function, so it is not tied to one scheme.
    if (isError)
        m_symbol = new TessraSymbolView(QStringLiteral("xmark.octagon.fill"), 16, &TessraColors::red, m_panel);
    else
        m_symbol = new TessraSymbolView(QStringLiteral("checkmark.circle.fill"), 16, &TessraColors::green, m_panel);
    m_symbol->setObjectName(QStringLiteral("bannerSymbol"));
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto* label = new TessraText(text, m_panel);
    label->setObjectName(QStringLiteral("bannerText"));
    label->setTextFont(TessraFonts::callout());
    label->setSelectable(true);
    // The stretch of 1 gives the text all the spare width and pushes the close button to the right
    // end.
    row->addWidget(label, 1);
    auto* close = new TessraPlainSymbolButton(QStringLiteral("xmark"), 10, m_panel);
    close->setObjectName(QStringLiteral("bannerClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, &BannerView::dismissRequested);
    row->addWidget(close, 0, Qt::AlignVCenter);
    m_panel->body()->addLayout(row);

    // The shadow belongs to the panel, not the banner, so it follows the glass and not the outer
    // margins.
    auto* shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setColor(QColor(0, 0, 0, 20));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    m_panel->setGraphicsEffect(shadow);
}

} // namespace tessra
