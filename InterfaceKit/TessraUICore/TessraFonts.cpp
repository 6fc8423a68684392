#include "InterfaceKit/TessraUICore/TessraFonts.h"

#include <QGuiApplication>

#include <algorithm>

namespace tessra::TessraFonts {

QFont system(qreal pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    // Fractional sizes (an icon button's symbol) round to whole pixels.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

} // namespace tessra::TessraFonts
