#include "TessraBuiltins/Qt/QtDisplaySource.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace tessra {

std::optional<DisplaySource::Displays> QtDisplaySource::displays() const
{
    auto* application = QCoreApplication::instance();
    if (qobject_cast<QGuiApplication*>(application) == nullptr || QThread::currentThread() != application->thread())
        return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr)
        return std::nullopt;
    const QSize size = primary->size();
    return Displays{.pointWidth = size.width(),
                    .pointHeight = size.height(),
                    .devicePixelRatio = primary->devicePixelRatio(),
                    .refreshRate = primary->refreshRate(),
                    .screenCount = static_cast<int>(QGuiApplication::screens().size())};
}

void QtDisplaySource::install()
{
    DisplaySource::install(std::make_shared<const QtDisplaySource>());
}

} // namespace tessra
