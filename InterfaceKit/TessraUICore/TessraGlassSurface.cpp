/*
 * Builds the glass look from fills and strokes of one outline, laid in layers over the same
 * rectangle. paintPanel chains the hover wash, the glass and the edge line, while the other calls
 * can also be used alone. Nothing is kept between calls: the scheme is passed in, and each helper
 * that draws restores the painter's state afterwards.
 */
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QLinearGradient>
#include <QPainter>

namespace tessra {

namespace {

void fillPath(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape, const QBrush& brush)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(shape.path(rect));
    painter.restore();
}

} // namespace

void TessraGlassSurface::fill(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape, const QColor& color)
{
    if (color.alpha() != 0)
        fillPath(painter, rect, shape, color);
}

void TessraGlassSurface::paintGlass(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                                    const std::optional<QColor>& tint, TessraColorScheme scheme)
{
    fill(painter, rect, shape, TessraColors::material(scheme));
    if (tint)
        fill(painter, rect, shape, TessraColors::tintWash(*tint, scheme));
    QLinearGradient highlight(rect.center().x(), rect.top(), rect.center().x(), rect.bottom());
    highlight.setColorAt(0, TessraColors::highlightTop(scheme));
    highlight.setColorAt(1, TessraColors::highlightBottom(scheme));
    // A gradient is not a single colour, so it goes straight to fillPath, past the alpha check in
    // fill.
    fillPath(painter, rect, shape, highlight);
}

void TessraGlassSurface::paintHoverWash(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                                        TessraColorScheme scheme, qreal level)
{
    if (level <= 0)
        return;
    QColor wash = TessraColors::hoverWash(scheme);
    // Scales the wash's own alpha, with the level capped at 1: an alpha of 0.2 at level 0.5
    // becomes 0.1.
    wash.setAlphaF(wash.alphaF() * static_cast<float>(std::min<qreal>(level, 1)));
    fill(painter, rect, shape, wash);
}

void TessraGlassSurface::strokeInside(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                                      const QColor& color, qreal width)
{
    if (color.alpha() == 0)
        return;
    // A pen is centred on its path, so moving the path in by half the width keeps the line inside
    // `rect`. With a width of 1 the inset is 0.5, and a corner radius of 14 becomes 13.5. A
    // capsule ignores that radius and takes half the shorter side of the inset rectangle.
    const qreal inset = width / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    TessraGlassShape insetShape = shape;
    insetShape.cornerRadius = std::max<qreal>(0, shape.cornerRadius - inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawPath(insetShape.path(inner));
    painter.restore();
}

void TessraGlassSurface::paintEdgeLine(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                                       TessraColorScheme scheme)
{
    strokeInside(painter, rect, shape, TessraColors::edgeLine(scheme), 1);
}

void TessraGlassSurface::paintPanel(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                                    const std::optional<QColor>& tint, TessraColorScheme scheme, qreal hoverLevel)
{
    // The order sets the layers: the glass goes over the wash, and the edge line comes last so
    // that neither fill covers it.
    paintHoverWash(painter, rect, shape, scheme, hoverLevel);
    paintGlass(painter, rect, shape, tint, scheme);
    paintEdgeLine(painter, rect, shape, scheme);
}

} // namespace tessra
