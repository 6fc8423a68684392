#pragma once

#include "Platform/Shell/ProcessActivity.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class DistributedNotificationObserver;
class LauncherWindowController;
class MultiAppService;

/// The launcher program's process side: the start-up sequence (the service, the window
/// controller, the distributed observers, the model with its first reload and the hidden
/// window, then the pending URL or the delayed first show), the launcher's URLs, reopening
/// and the distributed toggle and quit requests. Main thread.
class LauncherProcessDelegate final : public QObject {
    Q_OBJECT

public:
    /// A start without "--warm" shows the window this long after launch.
    static constexpr auto kFirstShowDelay = std::chrono::milliseconds(600);
    /// A reopen this soon after the delegate was made does nothing.
    static constexpr auto kReopenGrace = std::chrono::seconds(1);

    /// What the start-up builds, so tests can give their own service and quit.
    struct Environment {
        std::function<std::shared_ptr<MultiAppService>()> makeService;
        std::function<void()> quit;
        /// The controller's hook, before anything is shown (tests set reduce motion and clocks).
        std::function<void(LauncherWindowController&)> prepareController;
    };

    explicit LauncherProcessDelegate(Environment environment, QObject* parent = nullptr);
    /// The program's own: the data root of the process environment; quitting ends the Qt loop.
    LauncherProcessDelegate();
    ~LauncherProcessDelegate() override;

    /// The start-up sequence; `options` are the program's arguments that are no URLs.
    void didFinishLaunching(const std::vector<std::string>& options);
    /// A URL handed to the program: a launcher URL acts (or waits for the start-up).
    void openURL(std::string_view url);
    /// A later start without URLs: shows the window unless it came within the first second.
    void reopen();
    /// "show", "hide", anything else toggles. Nothing without a controller.
    void performURLAction(std::string_view action);
    void toggle();

    [[nodiscard]] LauncherWindowController* controller() const noexcept { return m_controller.get(); }
    [[nodiscard]] const std::optional<std::string>& pendingURLAction() const noexcept { return m_pendingURLAction; }

private:
    Environment m_environment;
    std::unique_ptr<LauncherWindowController> m_controller;
    std::unique_ptr<DistributedNotificationObserver> m_toggleObserver;
    std::unique_ptr<DistributedNotificationObserver> m_quitObserver;
    std::optional<ProcessActivity> m_activity;
    const std::chrono::steady_clock::time_point m_launchTime = std::chrono::steady_clock::now();
    bool m_didOpenViaURL = false;
    std::optional<std::string> m_pendingURLAction;
};

} // namespace tessra
