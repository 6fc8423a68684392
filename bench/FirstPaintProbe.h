#pragma once

#include <QEvent>
#include <QObject>

namespace tessra::bench {

/// Notes the first paint of the window it watches (install it as the window's event filter).
class FirstPaintProbe final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace tessra::bench
