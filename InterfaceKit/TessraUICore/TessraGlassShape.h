#pragma once

#include <QPainterPath>
#include <QRectF>

#include <algorithm>

namespace tessra {

/// The outline of a glass surface: a rounded rectangle or a capsule.
struct TessraGlassShape final {
    enum class Kind { roundedRectangle, capsule };

    Kind kind = Kind::roundedRectangle;
    qreal cornerRadius = 0;

    [[nodiscard]] static TessraGlassShape rounded(qreal radius) { return {Kind::roundedRectangle, radius}; }
    [[nodiscard]] static TessraGlassShape capsule() { return {Kind::capsule, 0}; }

    /// The corner radius in `rect`: a capsule's is half the shorter side; never more than that.
    [[nodiscard]] qreal radiusIn(const QRectF& rect) const
    {
        const qreal half = std::min(rect.width(), rect.height()) / 2;
        return kind == Kind::capsule ? half : std::min(cornerRadius, half);
    }

    /// The outline filling `rect`.
    [[nodiscard]] QPainterPath path(const QRectF& rect) const
    {
        QPainterPath outline;
        const qreal radius = radiusIn(rect);
        outline.addRoundedRect(rect, radius, radius);
        return outline;
    }
};

} // namespace tessra
