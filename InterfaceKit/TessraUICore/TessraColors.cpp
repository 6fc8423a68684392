/*
 * Supplies the colours for both schemes as plain functions that store nothing, so callers ask
 * again after a scheme change. Named hues and the window background are opaque pairs chosen by
 * byScheme, while texts, lines and the hover wash are black or white at a given opacity from ink.
 * The accent follows the application palette instead of a scheme.
 */
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace tessra::TessraColors {
namespace {

QColor byScheme(TessraColorScheme scheme, QRgb light, QRgb dark)
{
    // The literals carry no alpha byte; QColor::fromRgb ignores alpha and yields an opaque colour,
    // where fromRgba would make them fully transparent.
    return QColor::fromRgb(scheme == TessraColorScheme::dark ? dark : light);
}

// Black on light and white on dark, so the result takes on some of whatever lies beneath it.
QColor ink(TessraColorScheme scheme, qreal lightOpacity, qreal darkOpacity)
{
    return scheme == TessraColorScheme::dark ? withOpacity(Qt::white, darkOpacity) : withOpacity(Qt::black, lightOpacity);
}

} // namespace

QColor withOpacity(QColor color, qreal opacity)
{
    // Replaces the alpha instead of multiplying it: a colour at 0.5 given 0.10 ends at 0.10, not
    // 0.05. The parameter is a copy, so the caller's colour is unchanged.
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor accent()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

QColor green(TessraColorScheme scheme) { return byScheme(scheme, 0x28b84c, 0x30d158); }
QColor orange(TessraColorScheme scheme) { return byScheme(scheme, 0xf08c00, 0xff9f0a); }
QColor red(TessraColorScheme scheme) { return byScheme(scheme, 0xff3b30, 0xff453a); }
QColor teal(TessraColorScheme scheme) { return byScheme(scheme, 0x30b0c7, 0x40c8e0); }
QColor blue(TessraColorScheme scheme) { return byScheme(scheme, 0x007aff, 0x0a84ff); }
QColor purple(TessraColorScheme scheme) { return byScheme(scheme, 0xaf52de, 0xbf5af2); }

QColor primaryText(TessraColorScheme scheme) { return ink(scheme, 0.85, 0.88); }
QColor secondaryText(TessraColorScheme scheme) { return ink(scheme, 0.55, 0.58); }
QColor tertiaryText(TessraColorScheme scheme) { return ink(scheme, 0.38, 0.40); }

QColor windowBackground(TessraColorScheme scheme) { return byScheme(scheme, 0xececee, 0x1f1f22); }

QColor material(TessraColorScheme scheme)
{
    // Here alpha runs from 0 to 255: 110 is about 0.43 and 120 about 0.47.
    return scheme == TessraColorScheme::dark ? QColor(58, 58, 64, 110) : QColor(255, 255, 255, 120);
}

QColor separator(TessraColorScheme scheme) { return ink(scheme, 0.10, 0.14); }

QColor tintWash(const QColor& tint, TessraColorScheme scheme)
{
    return withOpacity(tint, scheme == TessraColorScheme::dark ? 0.14 : 0.10);
}

QColor highlightTop(TessraColorScheme scheme)
{
    return withOpacity(Qt::white, scheme == TessraColorScheme::dark ? 0.07 : 0.36);
}

QColor highlightBottom(TessraColorScheme) { return withOpacity(Qt::white, 0.01); }

QColor hoverWash(TessraColorScheme scheme) { return ink(scheme, 0.04, 0.09); }

QColor edgeLine(TessraColorScheme scheme) { return ink(scheme, 0.08, 0.14); }

} // namespace tessra::TessraColors
