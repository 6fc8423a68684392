#include "Platform/Qt/DistributedNotificationObserver.h"

#include <QDBusMessage>

namespace tessra {

DistributedNotificationObserver::DistributedNotificationObserver(std::function<void()> handler)
    : m_handler(std::move(handler))
{
}

void DistributedNotificationObserver::receive(const QDBusMessage&)
{
    if (m_handler)
        m_handler();
}

} // namespace tessra
