#pragma once

#include "Platform/Qt/DistributedNotificationObserver.h"

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tessra {

/// Notifications between the user's programs: a signal on the session bus from the
/// object `kObjectPath`, interface `kInterface`, whose member is the notification's
/// name. They carry nothing but the name. Main thread.
class DistributedNotificationCenter final {
public:
    static constexpr std::string_view kObjectPath = "/cn/tessra/DistributedNotifications";
    static constexpr std::string_view kInterface = "cn.tessra.DistributedNotifications";

    /// The centre on the session bus.
    DistributedNotificationCenter();
    explicit DistributedNotificationCenter(QDBusConnection connection);

    /// Sends `name` to every observer of the session and returns once the bus holds it,
    /// so it reaches them even when this program ends right after. False when the bus is
    /// not reachable or `name` cannot be a signal name (letters, digits and "_", not
    /// starting with a digit).
    bool post(std::string_view name) const;

    /// Calls `handler` on the calling thread for every `name` posted by any program of the
    /// session (this one included), as long as the returned observer lives; it receives
    /// every notification posted after this returns. The observer
    /// never fires when the bus is not reachable or `name` is not a signal name.
    [[nodiscard]] std::unique_ptr<DistributedNotificationObserver> addObserver(std::string_view name, std::function<void()> handler) const;

    [[nodiscard]] static bool isNotificationName(std::string_view name) noexcept;

private:
    bool roundTrip() const;

    QDBusConnection m_connection;
};

} // namespace tessra
