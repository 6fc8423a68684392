#include "Tessra/Shell/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tessra {

void AfterFirstPaint::run(QWidget& window, std::function<void()> action)
{
    new AfterFirstPaint(window, std::move(action));
}

AfterFirstPaint::AfterFirstPaint(QWidget& window, std::function<void()> action)
    : QObject(&window)
    , m_action(std::move(action))
{
    window.installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // The children paint after the window and the pass is flushed to the screen before
        // the event loop takes up the next timer.
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> action = std::move(m_action);
            deleteLater();
            action();
        });
    }
    return false;
}

} // namespace tessra
