/*
 * Looks up localised text, builds styled labels and derives a monospaced font, as stateless
 * functions that the market's widgets call while building themselves.
 */
#include "Tessra/Pages/Market/MarketText.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/L10n.h"

#include <QStringList>

namespace tessra::MarketText {

QString host(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

TessraText* label(const QString& text, const QFont& font, TessraTextTone tone, int lines, const char* objectName)
{
    auto* made = new TessraText(text);
    made->setObjectName(QString::fromLatin1(objectName));
    made->setTextFont(font);
    made->setTone(tone);
    made->setMaximumLines(lines);
    return made;
}

QFont monospaced(qreal pixelSize, QFont::Weight weight)
{
    QFont font = TessraFonts::system(pixelSize, weight);
    // Replaces only the families, so size and weight stay those of the kit's font; Qt tries the
    // names in this order.
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace tessra::MarketText
