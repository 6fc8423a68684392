#pragma once

#include <QFont>

/// Fonts the pages add to the kit's: the fixed-pitch one for ids, versions and tool output.
namespace tessra::PageFonts {

/// The system's fixed-pitch font at `pixelSize` with `weight`.
[[nodiscard]] QFont monospaced(qreal pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace tessra::PageFonts
