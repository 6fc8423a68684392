/*
 * Holds the current colour scheme in one shared object and signals its changes, on which widgets
 * repaint.
 */
#include "InterfaceKit/TessraUICore/TessraAppearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace tessra {

TessraAppearance& TessraAppearance::shared()
{
    static TessraAppearance appearance;
    return appearance;
}

void TessraAppearance::setScheme(TessraColorScheme scheme)
{
    if (scheme == m_scheme)
        return;
    // Stored before the signal goes out, because receivers read scheme() while handling it.
    m_scheme = scheme;
    emit schemeChanged();
}

TessraColorScheme TessraAppearance::schemeOf(const QPalette& palette)
{
    // A lightness of exactly 0.5 counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? TessraColorScheme::dark : TessraColorScheme::light;
}

void TessraAppearance::followApplicationPalette()
{
    // Reads the palette once; a later palette change takes effect when this is called again.
    setScheme(schemeOf(QGuiApplication::palette()));
}

void TessraAppearance::repaintOnChange(QWidget* widget)
{
    connect(&shared(), &TessraAppearance::schemeChanged, widget, [widget] { widget->update(); });
}

} // namespace tessra
