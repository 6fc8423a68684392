#include "InterfaceKit/TessraUICore/TessraAppearance.h"

#include <QEvent>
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
    m_scheme = scheme;
    emit schemeChanged();
}

TessraColorScheme TessraAppearance::schemeOf(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? TessraColorScheme::dark : TessraColorScheme::light;
}

void TessraAppearance::followApplicationPalette()
{
    if (!m_followsPalette && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
        m_followsPalette = true;
    }
    setScheme(schemeOf(QGuiApplication::palette()));
}

bool TessraAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        setScheme(schemeOf(QGuiApplication::palette()));
    return QObject::eventFilter(watched, event);
}

void TessraAppearance::repaintOnChange(QWidget* widget)
{
    connect(&shared(), &TessraAppearance::schemeChanged, widget, [widget] { widget->update(); });
}

} // namespace tessra
