#include "Tessra/Shell/FirstPaintReport.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace tessra {

void FirstPaintReport::installIfRequested(QWidget& window)
{
    const char* value = std::getenv(kEnvironmentVariable);
    if (value != nullptr && *value != '\0')
        new FirstPaintReport(window);
}

FirstPaintReport::FirstPaintReport(QWidget& window)
    : QObject(&window)
{
    window.installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // The children paint after the window and the pass is flushed to the screen before
        // the event loop takes up the next timer.
        QTimer::singleShot(0, this, [this] {
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
            deleteLater();
        });
    }
    return false;
}

} // namespace tessra
