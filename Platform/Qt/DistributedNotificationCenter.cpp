#include "Platform/Qt/DistributedNotificationCenter.h"

#include <QDBusMessage>
#include <QString>

namespace tessra {
namespace {

constexpr std::size_t kMaximumNameLength = 255;

QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

} // namespace

DistributedNotificationCenter::DistributedNotificationCenter()
    : DistributedNotificationCenter(QDBusConnection::sessionBus())
{
}

DistributedNotificationCenter::DistributedNotificationCenter(QDBusConnection connection)
    : m_connection(std::move(connection))
{
}

bool DistributedNotificationCenter::isNotificationName(std::string_view name) noexcept
{
    if (name.empty() || name.size() > kMaximumNameLength || (name.front() >= '0' && name.front() <= '9'))
        return false;
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

bool DistributedNotificationCenter::post(std::string_view name) const
{
    if (!isNotificationName(name) || !m_connection.isConnected())
        return false;
    const auto signal = QDBusMessage::createSignal(text(kObjectPath), text(kInterface), text(name));
    // Once the bus has passed the signal on, it no longer depends on this process.
    return m_connection.send(signal) && roundTrip();
}

bool DistributedNotificationCenter::roundTrip() const
{
    // The bus handles one sender's messages in order: when it answers this call, it has
    // dealt with everything sent before it.
    const auto ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                     QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return m_connection.call(ping, QDBus::Block).type() == QDBusMessage::ReplyMessage;
}

std::unique_ptr<DistributedNotificationObserver> DistributedNotificationCenter::addObserver(std::string_view name,
                                                                                            std::function<void()> handler) const
{
    auto observer = std::make_unique<DistributedNotificationObserver>(std::move(handler));
    if (!isNotificationName(name))
        return observer;
    QDBusConnection connection = m_connection;
    if (connection.connect(QString(), text(kObjectPath), text(kInterface), text(name), observer.get(), SLOT(receive(QDBusMessage))))
        (void)roundTrip(); // the bus now has the match rule
    return observer;
}

} // namespace tessra
