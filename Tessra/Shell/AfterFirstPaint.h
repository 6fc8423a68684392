#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace tessra {

/// Runs an action once a window's first paint has been drawn and flushed: start-up work
/// that must not hold back the first sight of the window. Main thread.
class AfterFirstPaint final : public QObject {
public:
    /// Watches `window`, which owns the watcher; `action` runs once, after the first paint
    /// of `window` and its children, and never when the window goes before it paints.
    static void run(QWidget& window, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstPaint(QWidget& window, std::function<void()> action);

    std::function<void()> m_action;
};

} // namespace tessra
