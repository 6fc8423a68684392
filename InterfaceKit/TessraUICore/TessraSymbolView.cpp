/*
 * Draws one themed symbol centred in a fixed-size widget. The name and the colour function are
 * only stored and are resolved again at each paint, so the next repaint picks up a new scheme or
 * name.
 */
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QPainter>

namespace tessra {

TessraSymbolView::TessraSymbolView(const QString& systemName, int pixelSize, ColorOfScheme color, QWidget* parent)
    : QWidget(parent), m_systemName(systemName), m_pixelSize(pixelSize), m_color(std::move(color))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TessraAppearance::repaintOnChange(this);
}

void TessraSymbolView::setSystemName(const QString& systemName)
{
    m_systemName = systemName;
    // The size hint depends on the pixel size alone, so a new name needs a repaint but no new
    // layout.
    update();
}

void TessraSymbolView::setColor(ColorOfScheme color)
{
    m_color = std::move(color);
    update();
}

bool TessraSymbolView::hasSymbol() const
{
    return !TessraSymbols::icon(m_systemName).isNull();
}

QSize TessraSymbolView::sizeHint() const
{
    return {m_pixelSize, m_pixelSize};
}

void TessraSymbolView::paintEvent(QPaintEvent*)
{
    const QColor color = m_color(TessraAppearance::shared().scheme());
    QPainter painter(this);
    TessraSymbols::paint(painter, rect(), m_systemName, m_pixelSize, color, devicePixelRatioF());
}

} // namespace tessra
