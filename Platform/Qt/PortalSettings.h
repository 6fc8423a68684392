#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QObject;

namespace tessra {

/// The desktop's settings through the settings portal
/// (`org.freedesktop.portal.Settings` on the session bus).
struct PortalSettings final {
    PortalSettings() = delete;

    static constexpr int kPatienceMilliseconds = 250;

    static QString service();
    static QString path();
    static QString interface();

    /// The value of `key` in `group`, unwrapped from the portal's variants; none when the
    /// portal is missing, refuses or does not answer within a quarter of a second.
    /// Blocks; main thread.
    [[nodiscard]] static std::optional<QVariant> read(const QString& group, const QString& key);
    /// The same answer without blocking: `done` runs on the main thread, unless `context`
    /// is gone by then. Main thread.
    static void readAsync(const QString& group, const QString& key, QObject* context,
                          std::function<void(std::optional<QVariant>)> done);
};

} // namespace tessra
