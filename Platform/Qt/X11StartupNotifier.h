#pragma once

#include "Platform/Desktop/DesktopEntryLauncher.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace tessra {

/// Startup notification on the X server named by DISPLAY (the freedesktop startup-
/// notification protocol): a start is announced with a "new:" message on the root window,
/// the started program's first window ends it, and a failed start is withdrawn with
/// "remove:". Has a connection of its own; any thread may call it.
class X11StartupNotifier final : public DesktopEntryLauncher::StartupNotifier {
public:
    /// Nothing when no X server can be reached.
    [[nodiscard]] static std::shared_ptr<X11StartupNotifier> connect();

    ~X11StartupNotifier() override;

    std::string begin(const DesktopEntryLauncher::Startup& startup) override;
    void cancel(const std::string& id) override;

    /// The message text `begin` sends for `startup` under `id` (values quoted, `"` and `\`
    /// escaped).
    [[nodiscard]] static std::string newMessage(const std::string& id, int screen,
                                                const DesktopEntryLauncher::Startup& startup);

private:
    struct Connection;
    explicit X11StartupNotifier(std::unique_ptr<Connection> connection);
    void send(const std::string& message);

    std::mutex m_lock;
    const std::unique_ptr<Connection> m_connection;
    std::atomic<unsigned> m_sequence = 0;
};

} // namespace tessra
