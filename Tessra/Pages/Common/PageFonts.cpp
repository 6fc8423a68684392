/*
 * Adapts the system's fixed-pitch font to a size and weight.
 */
#include "Tessra/Pages/Common/PageFonts.h"

#include <QFontDatabase>

#include <algorithm>

namespace tessra::PageFonts {

QFont monospaced(qreal pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Qt needs a positive whole pixel size: 12.6 becomes 13, and 0.3 becomes 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

} // namespace tessra::PageFonts
