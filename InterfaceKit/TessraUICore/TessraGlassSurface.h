#pragma once

#include "InterfaceKit/TessraUICore/TessraColorScheme.h"
#include "InterfaceKit/TessraUICore/TessraGlassShape.h"

#include <QColor>

#include <optional>

class QPainter;

namespace tessra {

/// Paints the glass look: the material, the tint wash and the white highlight
/// from top to bottom, plus the hover wash and the edge line of the interactive
/// surfaces. Every kit surface and control draws through these calls.
class TessraGlassSurface final {
public:
    TessraGlassSurface() = delete;

    /// Material, tint wash (clear without a tint) and highlight gradient in `shape` over `rect`.
    static void paintGlass(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                           const std::optional<QColor>& tint, TessraColorScheme scheme);
    /// The hover wash at `level` (0 hidden, 1 fully shown).
    static void paintHoverWash(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                               TessraColorScheme scheme, qreal level);
    /// A 1-pixel line just inside the outline.
    static void paintEdgeLine(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                              TessraColorScheme scheme);
    /// `shape` filled with `color`.
    static void fill(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape, const QColor& color);
    /// A line of `width` in `color` inside the outline.
    static void strokeInside(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                             const QColor& color, qreal width);
    /// The full modifier look: hover wash, glass, edge line.
    static void paintPanel(QPainter& painter, const QRectF& rect, const TessraGlassShape& shape,
                           const std::optional<QColor>& tint, TessraColorScheme scheme, qreal hoverLevel);
};

} // namespace tessra
