#pragma once

#include "TessraCore/Foundation/MainQueue.h"

#include <memory>

class QObject;
class QThread;

namespace tessra {

/// The main queue of a Qt program: work posted from any thread runs on the GUI thread's
/// event loop, in the order it was posted.
class QtMainQueue final : public MainQueue {
public:
    /// Binds the queue to the calling thread, the one that runs the QCoreApplication.
    QtMainQueue();
    ~QtMainQueue() override;

    void post(std::function<void()> work) override;
    [[nodiscard]] bool isMainThread() const noexcept override;

private:
    QThread* const m_thread;
    const std::unique_ptr<QObject> m_receiver;
};

} // namespace tessra
