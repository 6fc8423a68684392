/*
 * Maps a toast's style to the symbol name and the colour that views draw it with; both functions
 * are pure switches over the style.
 */
#include "InterfaceKit/TessraUI/TessraToast.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"

namespace tessra {

QString TessraToast::symbolName(Style style)
{
    switch (style) {
    case Style::info: return QStringLiteral("info.circle.fill");
    case Style::success: return QStringLiteral("checkmark.circle.fill");
    case Style::warning: return QStringLiteral("exclamationmark.triangle.fill");
    case Style::error: return QStringLiteral("xmark.octagon.fill");
    }
    return {};
}

QColor TessraToast::color(Style style, TessraColorScheme scheme)
{
    switch (style) {
    case Style::info: return TessraColors::accent();
    case Style::success: return TessraColors::green(scheme);
    case Style::warning: return TessraColors::orange(scheme);
    case Style::error: return TessraColors::red(scheme);
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new style is not handled.
    return TessraColors::accent();
}

} // namespace tessra
