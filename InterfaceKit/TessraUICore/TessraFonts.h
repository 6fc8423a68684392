#pragma once

#include <QFont>

/// Fonts of the kit, sized in pixels so that every screen and language gets the same layout.
namespace tessra::TessraFonts {

/// Pixel sizes of the text styles the views use.
constexpr int kBody = 13;
constexpr int kCallout = 12;
constexpr int kCaption = 10;
constexpr int kHeadline = 13;

/// The application font at `pixelSize` with `weight`.
[[nodiscard]] QFont system(qreal pixelSize, QFont::Weight weight = QFont::Normal);

[[nodiscard]] inline QFont callout() { return system(kCallout); }
[[nodiscard]] inline QFont caption() { return system(kCaption); }
[[nodiscard]] inline QFont headline() { return system(kHeadline, QFont::DemiBold); }

} // namespace tessra::TessraFonts
