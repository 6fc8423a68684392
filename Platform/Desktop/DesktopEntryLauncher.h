#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tessra {

/// Starts the program of a desktop entry through GIO, as the desktop's own menu does: Exec
/// is split into arguments and run without a shell, a Terminal entry runs in the terminal
/// GIO finds, and the started program is never left a zombie.
struct DesktopEntryLauncher final {
    DesktopEntryLauncher() = delete;

    struct Options {
        /// The startup-notification ID the display gave for this start; none when empty
        /// (then the installed `StartupNotifier`, if any, is asked for one).
        std::string startupNotificationID;
    };

    /// What the started program is, for the display's startup feedback.
    struct Startup {
        std::string name;
        std::string icon;
        std::string executable;
        std::filesystem::path file;
    };

    /// The display's startup notification: a cursor or a task-bar entry shows that a
    /// program is starting until its first window appears. The programs install one for
    /// their window system; its calls come from the thread that launches.
    class StartupNotifier {
    public:
        StartupNotifier() = default;
        virtual ~StartupNotifier();
        StartupNotifier(const StartupNotifier&) = delete;
        StartupNotifier& operator=(const StartupNotifier&) = delete;

        /// Announces a start of an entry that asks for it (StartupNotify); returns the ID
        /// the program is given, or "" for none.
        virtual std::string begin(const Startup& startup) = 0;
        /// Withdraws the announcement of a start that failed.
        virtual void cancel(const std::string& id) = 0;
    };

    /// Makes `notifier` the process's (null: none) and returns the one it replaces. Any thread.
    static std::shared_ptr<StartupNotifier> installStartupNotifier(std::shared_ptr<StartupNotifier> notifier);

    /// Starts the entry in `file` without arguments. Returns once the program is started.
    /// Throws `DesktopEntryLaunchError` with GIO's text when the entry cannot be read or
    /// its program cannot start. Any thread.
    static void launch(const std::filesystem::path& file, const Options& options);
    static void launch(const std::filesystem::path& file) { launch(file, Options {}); }
};

} // namespace tessra
