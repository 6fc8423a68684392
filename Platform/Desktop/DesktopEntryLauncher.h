#pragma once

#include <filesystem>
#include <string>

namespace tessra {

/// Starts the program of a desktop entry through GIO, as the desktop's own menu does: Exec
/// is split into arguments and run without a shell, a Terminal entry runs in the terminal
/// GIO finds, and the started program is never left a zombie.
struct DesktopEntryLauncher final {
    DesktopEntryLauncher() = delete;

    struct Options {
        /// The startup-notification ID the display gave for this start; none when empty.
        std::string startupNotificationID;
    };

    /// Starts the entry in `file` without arguments. Returns once the program is started.
    /// Throws `DesktopEntryLaunchError` with GIO's text when the entry cannot be read or
    /// its program cannot start. Any thread.
    static void launch(const std::filesystem::path& file, const Options& options);
    static void launch(const std::filesystem::path& file) { launch(file, Options {}); }
};

} // namespace tessra
