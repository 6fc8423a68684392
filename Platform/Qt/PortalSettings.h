#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tessra {

/// The desktop's settings through the settings portal
/// (`org.freedesktop.portal.Settings` on the session bus). Any thread.
struct PortalSettings final {
    PortalSettings() = delete;

    static constexpr int kPatienceMilliseconds = 250;

    static QString service();
    static QString path();
    static QString interface();

    /// The value of `key` in `group`, unwrapped from the portal's variants; none when the
    /// portal is missing, refuses or does not answer within a quarter of a second.
    [[nodiscard]] static std::optional<QVariant> read(const QString& group, const QString& key);
};

} // namespace tessra
