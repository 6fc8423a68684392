#pragma once

#include <QFont>

/// Fonts the plug-in pages use beside the kit's.
namespace tessra::PageFonts {

/// The system's fixed-pitch font at `pixelSize`.
[[nodiscard]] QFont monospaced(int pixelSize);

} // namespace tessra::PageFonts
