#include "Tessra/Dock/SerialDockIntegration.h"

#include <exception>
#include <future>
#include <string>

namespace tessra {

SerialDockIntegration::SerialDockIntegration(DockIntegration& dock) : m_dock(dock), m_queue(std::string(kQueueLabel)) {}

SerialDockIntegration::~SerialDockIntegration()
{
    m_queue.drain();
}

void SerialDockIntegration::refreshHelperIfNeeded()
{
    // The integration logs its own outcome and never throws here.
    m_queue.async([this] { m_dock.refreshHelperIfNeeded(); });
}

bool SerialDockIntegration::isReplaced() const
{
    bool replaced = false;
    runAndWait([this, &replaced] { replaced = m_dock.isReplaced(); });
    return replaced;
}

void SerialDockIntegration::replaceLaunchpadTile()
{
    runAndWait([this] { m_dock.replaceLaunchpadTile(); });
}

void SerialDockIntegration::restoreLaunchpadTile()
{
    runAndWait([this] { m_dock.restoreLaunchpadTile(); });
}

void SerialDockIntegration::drain()
{
    m_queue.drain();
}

void SerialDockIntegration::runAndWait(const std::function<void()>& work) const
{
    std::promise<void> done;
    std::future<void> result = done.get_future();
    m_queue.async([&work, &done] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    result.get();
}

} // namespace tessra
