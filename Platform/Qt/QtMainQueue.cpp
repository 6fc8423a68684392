#include "Platform/Qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

namespace tessra {
namespace {

const QEvent::Type kWorkEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class WorkEvent final : public QEvent {
public:
    explicit WorkEvent(std::function<void()> work)
        : QEvent(kWorkEventType)
        , m_work(std::move(work))
    {
    }
    void run() { m_work(); }

private:
    std::function<void()> m_work;
};

/// Runs the work events posted to it; events posted to one object arrive in order.
class WorkReceiver final : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != kWorkEventType)
            return QObject::event(event);
        static_cast<WorkEvent*>(event)->run();
        return true;
    }
};

} // namespace

QtMainQueue::QtMainQueue()
    : m_thread(QThread::currentThread())
    , m_receiver(std::make_unique<WorkReceiver>())
{
}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::post(std::function<void()> work)
{
    // The event loop takes the event and deletes it once delivered.
    QCoreApplication::postEvent(m_receiver.get(), new WorkEvent(std::move(work)));
}

bool QtMainQueue::isMainThread() const noexcept
{
    return QThread::currentThread() == m_thread;
}

} // namespace tessra
