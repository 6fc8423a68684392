#pragma once

#include "Platform/Qt/DistributedNotificationCenter.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/TessraIdentity.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tessra {

/// What the main program does to the launcher program inside its bundle: start it in the
/// background, replace an instance older than the launcher on disk, show and hide it
/// through its URL, and ask it to quit. Main thread.
class LauncherControl final {
public:
    // The names both programs share (LauncherNames.h).
    static constexpr std::string_view kStartArgument = LauncherNames::kStartArgument;
    static constexpr std::string_view kToggleURL = LauncherNames::kToggleURL;
    static constexpr std::string_view kQuitNotification = LauncherNames::kQuitNotification;
    static constexpr std::string_view kShowRequestedNotification = LauncherNames::kShowRequestedNotification;
    static constexpr std::string_view kConfigChangedNotification = LauncherNames::kConfigChangedNotification;

    struct Configuration {
        /// The main program's bundle, which holds the launcher.
        std::filesystem::path tessraBundle;
        /// How running launchers are recognised.
        std::string launcherBundleIdentifier = std::string(TessraIdentity::launcherBundleIdentifier);
    };

    /// For the bundle that holds the running code, on the session bus.
    LauncherControl();
    explicit LauncherControl(Configuration configuration,
                             DistributedNotificationCenter notifications = DistributedNotificationCenter());

    /// "Contents/Helpers/TessraLauncher.app" in the main bundle; whether it exists is not checked.
    [[nodiscard]] std::filesystem::path launcherAppURL() const;
    /// Its executable, "Contents/MacOS/TessraLauncher".
    [[nodiscard]] std::filesystem::path launcherExecutable() const;

    /// Asks the running launchers to quit when the launcher executable on disk was changed
    /// after one of them started (instances without a launch date are skipped); true when
    /// it asked.
    bool quitStaleLauncherIfNeeded() const;

    /// Starts the launcher in the background unless one runs, a start is pending, or a stale
    /// one was just asked to quit (it may be gone already, but the new one starts only in a
    /// later call or through the toggle URL); the start runs on a worker and its end
    /// clears the pending mark through the main queue. A launcher without its executable
    /// (a regular file it may run) is not started; neither that nor a failed start is
    /// reported to the user.
    void ensureLauncherRunning();

    /// Asks every running launcher to quit; posts nothing when none runs.
    void quitLauncher() const;

    /// Opens the toggle URL on a worker (which starts the launcher when none runs); the
    /// outcome is ignored.
    void toggleLauncher() const;

    /// A start was requested and its end has not been seen on the main thread yet.
    [[nodiscard]] bool isLaunchPending() const noexcept { return *m_launchPending; }

private:
    [[nodiscard]] bool isLauncherRunning() const;

    const Configuration m_configuration;
    const DistributedNotificationCenter m_notifications;
    /// Shared with the start's completion, which may arrive after this object is gone.
    const std::shared_ptr<bool> m_launchPending = std::make_shared<bool>(false);
};

} // namespace tessra
