/*
 * Paints the window colour and lays two radial glows over it from opposite corners, both stronger
 * in the dark scheme. The radii follow the widget's size, so they are worked out anew at each
 * paint.
 */
#include "InterfaceKit/TessraUICore/TessraAuroraBackdrop.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QPainter>
#include <QRadialGradient>

namespace tessra {
namespace {

void paintGlow(QPainter& painter, const QRect& area, QPointF origin, qreal radius, const QColor& color)
{
    QRadialGradient glow(origin, radius);
    glow.setColorAt(0, color);
    // Only the alpha falls to zero, so the glow fades out in its own hue. Past the radius the
    // gradient stays clear, which is why the whole area can be filled.
    glow.setColorAt(1, TessraColors::withOpacity(color, 0));
    painter.fillRect(area, glow);
}

} // namespace

TessraAuroraBackdrop::TessraAuroraBackdrop(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the widget before painting, so paintEvent must first cover the full
    // rectangle with an opaque colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    TessraAppearance::repaintOnChange(this);
}

std::pair<qreal, qreal> TessraAuroraBackdrop::glowRadii(QSize size)
{
    // A 1000 × 600 backdrop gives radii of 720 and 620.
    const qreal longer = std::max(size.width(), size.height());
    return {0.72 * longer, 0.62 * longer};
}

void TessraAuroraBackdrop::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const bool dark = scheme == TessraColorScheme::dark;
    const auto [accentRadius, tealRadius] = glowRadii(size());
    QPainter painter(this);
    painter.fillRect(rect(), TessraColors::windowBackground(scheme));
    paintGlow(painter, rect(), rect().topLeft(), accentRadius,
              TessraColors::withOpacity(TessraColors::accent(), dark ? 0.26 : 0.16));
    // Uses width and height because QRect::bottomRight lies one pixel short of the true corner.
    paintGlow(painter, rect(), QPointF(width(), height()), tealRadius,
              TessraColors::withOpacity(TessraColors::teal(scheme), dark ? 0.18 : 0.10));
}

} // namespace tessra
