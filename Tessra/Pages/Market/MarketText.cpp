#include "Tessra/Pages/Market/MarketText.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"

#include <QStringList>

namespace tessra::MarketText {

QFont monospaced(qreal pixelSize, QFont::Weight weight)
{
    QFont font = TessraFonts::system(pixelSize, weight);
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace tessra::MarketText
