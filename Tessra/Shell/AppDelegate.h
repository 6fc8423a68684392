#pragma once

#include "Platform/Shell/ProcessActivity.h"
#include "TessraCore/Foundation/NotificationObserver.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class DockIntegration;
class HotKeyManager;
class LauncherControl;
class MainWindow;
class StatusItem;

/// The main program's start-up and its answers to the desktop: it wires the launcher
/// shortcut to the launcher program, follows the built-in launcher plug-in's enabled
/// state, adds the status item, opens the one main window, takes the program's own
/// "tessra" URLs and asks the launcher to quit when the program ends. Main thread.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kActivityReason = "Global launcher hotkey";
    /// Settings key: the user wants the launcher's tile in place of the Launchpad tile.
    static constexpr const char* kDockReplacementPreferredKey = "TessraLauncherDockReplacementPreferred";

    struct Services {
        HotKeyManager& hotKeys;
        /// Shared with the shortcut's action, which may run on the key tap's thread.
        std::shared_ptr<LauncherControl> launcher;
        DockIntegration& dock;
    };

    /// Closing the last window no longer quits the application; its end asks the launcher to quit.
    explicit AppDelegate(Services services, QObject* parent = nullptr);
    ~AppDelegate() override;

    /// The start-up sequence, once the application exists and any launch URLs were passed
    /// to `openURLs`.
    void applicationDidFinishLaunching();
    /// Asks a running launcher to quit.
    void applicationWillTerminate();
    /// Takes the program's own URLs: launcher links toggle the launcher while it is
    /// active; plug-in and market links make the plug-in id pending and show the window.
    /// Before start-up has finished both only leave a note for it.
    void openURLs(const std::vector<std::string>& urls);
    /// The program was started again while it runs.
    void applicationShouldHandleReopen();

    /// Creates the main window on the first call and brings it to the front.
    void showMainWindow();
    /// Shows or hides the launcher program through its toggle URL.
    void toggleLauncher();
    /// Posts the deep-link notification from the main queue when an id is pending.
    void postPendingPluginDeepLink();

    /// Whether the built-in launcher plug-in is enabled in the registry of the data root;
    /// a plug-in with no record counts as enabled.
    [[nodiscard]] static bool isLauncherPluginEnabled();
    /// The plug-in id a "tessra" URL names: the first path piece of a "plugin" link, the
    /// "plugin" query value of a "market" link; nothing for anything else.
    [[nodiscard]] static std::optional<std::string> pluginIDFromDeepLink(std::string_view url);
    /// A URL of scheme "tessra" and host "launcher", compared exactly.
    [[nodiscard]] static bool isLauncherLink(std::string_view url);

    /// Set once start-up has added it, which is when launching counts as finished.
    [[nodiscard]] StatusItem* statusItem() const noexcept { return m_statusItem.get(); }
    [[nodiscard]] MainWindow* mainWindow() const noexcept { return m_mainWindow.get(); }
    /// Unknown until start-up has read it.
    [[nodiscard]] std::optional<bool> launcherActive() const noexcept { return m_launcherActive; }

private:
    void pluginRegistryDidChange();
    void showLauncherRequested();
    void setUpLauncher();
    void tearDownLauncher();
    void followLauncherPlugin(bool active);
    [[nodiscard]] bool launcherIsActive() const;
    void quit();

    HotKeyManager& m_hotKeys;
    const std::shared_ptr<LauncherControl> m_launcher;
    DockIntegration& m_dock;

    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<MainWindow> m_mainWindow;
    bool m_launchedViaLauncherURL = false;
    bool m_launchedViaPluginURL = false;
    std::optional<bool> m_launcherActive;
    std::optional<ProcessActivity> m_activityToken;
    NotificationObserver m_registryObserver;
    NotificationObserver m_showRequestObserver;
};

} // namespace tessra
