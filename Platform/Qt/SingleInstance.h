#pragma once

#include "Platform/Shell/InstanceLock.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace tessra {

/// The one running instance of a program per user: it holds the instance lock of its
/// bundle identifier and listens on the matching socket, where later instances and
/// `UrlOpener` hand over URLs (`InstanceChannel`). Main thread.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const std::string& url)>;

    /// Claims the instance of `bundleIdentifier` in `folder` (a prepared instance folder);
    /// nothing when another process holds it. Needs no QCoreApplication yet.
    /// Throws `std::filesystem::filesystem_error`.
    [[nodiscard]] static std::unique_ptr<SingleInstance> claim(std::string_view bundleIdentifier, const std::filesystem::path& folder);

    ~SingleInstance() override;

    /// Starts taking messages; each accepted one is passed to `handler` on the main thread,
    /// after the sender was told. A socket left by an instance that is gone is removed
    /// first. Needs a QCoreApplication. Throws `std::filesystem::filesystem_error`.
    void listen(Handler handler);

    /// A message that may be delivered: one line of UTF-8 text without control
    /// characters, at most 64 KiB.
    [[nodiscard]] static bool isAcceptableMessage(std::string_view message);
    /// Why `message` may not be delivered, in a few words for the log; nothing when it may.
    [[nodiscard]] static std::optional<std::string> refusalReason(std::string_view message);

    [[nodiscard]] const std::filesystem::path& socketPath() const noexcept { return m_socketPath; }

    /// Made only by `claim`.
    struct Claimed {
        InstanceLock lock;
        std::filesystem::path socketPath;
    };
    explicit SingleInstance(Claimed claimed);

private:

    void acceptConnections();
    void serve(QLocalSocket* connection);

    InstanceLock m_lock;
    const std::filesystem::path m_socketPath;
    QLocalServer* m_server = nullptr; // child of this object
    Handler m_handler;
};

} // namespace tessra
