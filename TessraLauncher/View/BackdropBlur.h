#pragma once

#include <QImage>

#include <array>

namespace tessra {

/// A Gaussian blur of our own: three box passes per direction, whose widths follow the
/// sigma, over the scanlines in 8-bit integer steps. Edges are clamped: the edge pixels
/// count as extending outwards without end, so the borders keep their colour. Any thread.
struct BackdropBlur final {
    BackdropBlur() = delete;

    /// The widths (odd) of the three boxes that stand in for a Gaussian of `sigma`.
    [[nodiscard]] static std::array<int, 3> boxWidths(double sigma);
    /// How far a blurred pixel reaches on each side: the sum of the boxes' radii.
    [[nodiscard]] static int reach(double sigma);
    /// `image` blurred, as `QImage::Format_ARGB32_Premultiplied`, of the same size.
    [[nodiscard]] static QImage gaussian(const QImage& image, double sigma);
};

} // namespace tessra
