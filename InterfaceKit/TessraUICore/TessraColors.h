#pragma once

#include "InterfaceKit/TessraUICore/TessraColorScheme.h"

#include <QColor>

/// The kit's colours for the light and the dark scheme.
namespace tessra::TessraColors {

/// `color` with its alpha set to `opacity` (0 to 1).
[[nodiscard]] QColor withOpacity(QColor color, qreal opacity);

/// The accent colour: the application palette's Highlight.
[[nodiscard]] QColor accent();

[[nodiscard]] QColor green(TessraColorScheme scheme);
[[nodiscard]] QColor orange(TessraColorScheme scheme);
[[nodiscard]] QColor red(TessraColorScheme scheme);
[[nodiscard]] QColor teal(TessraColorScheme scheme);
[[nodiscard]] QColor blue(TessraColorScheme scheme);
[[nodiscard]] QColor purple(TessraColorScheme scheme);

/// Text tones, from the most to the least prominent.
[[nodiscard]] QColor primaryText(TessraColorScheme scheme);
[[nodiscard]] QColor secondaryText(TessraColorScheme scheme);
[[nodiscard]] QColor tertiaryText(TessraColorScheme scheme);

/// The window's own background, under every page.
[[nodiscard]] QColor windowBackground(TessraColorScheme scheme);
/// The translucent fill that stands in for the ultra-thin material.
[[nodiscard]] QColor material(TessraColorScheme scheme);
/// Divider lines.
[[nodiscard]] QColor separator(TessraColorScheme scheme);

/// Layers of the glass look.
[[nodiscard]] QColor tintWash(const QColor& tint, TessraColorScheme scheme);
[[nodiscard]] QColor highlightTop(TessraColorScheme scheme);
[[nodiscard]] QColor highlightBottom(TessraColorScheme scheme);
[[nodiscard]] QColor hoverWash(TessraColorScheme scheme);
[[nodiscard]] QColor edgeLine(TessraColorScheme scheme);

} // namespace tessra::TessraColors
