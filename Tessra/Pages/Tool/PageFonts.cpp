/*
 * Takes the platform's fixed-pitch font from Qt and sizes it in pixels, not points.
 */
#include "Tessra/Pages/Tool/PageFonts.h"

#include <QFontDatabase>

namespace tessra::PageFonts {

QFont monospaced(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace tessra::PageFonts
