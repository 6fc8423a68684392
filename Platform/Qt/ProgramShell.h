#pragma once

#include "Platform/Desktop/DesktopEntryLauncher.h"
#include "Platform/Qt/SingleInstance.h"
#include "Platform/Workspace.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QApplication;

namespace tessra {

class QtMainQueue;
class MainQueue;

/// The common start of both programs. It claims the program's single instance first;
/// a later instance hands its URL arguments to the running one and makes no
/// application. The first one makes the QApplication with the settings names, installs
/// the Qt main queue before anything can post and the Qt workspace right after it,
/// installs the X server's startup notification for the applications it starts, and
/// listens for URLs. Main thread.
class ProgramShell final {
public:
    struct Identity {
        /// The instance's name outside a bundle; inside one, its "CFBundleIdentifier" wins.
        std::string bundleIdentifier;
        /// The QSettings names.
        std::string organizationName;
        std::string applicationName;
    };

    struct Options {
        /// A later instance started without URLs asks the running one to show itself
        /// again; when false it hands over nothing and ends with 0.
        bool reopenWithoutURLs = true;
    };

    /// What a later instance started without URLs hands over: the running one is asked to
    /// show itself again. No URL looks like it (a URL has a scheme and a ":").
    static constexpr std::string_view kReopenMessage = "reopen";

    /// How long a later instance keeps trying to reach the running one.
    static constexpr auto kForwardingPatience = std::chrono::milliseconds(5000);

    /// Throws `std::filesystem::filesystem_error` when the instance folder is refused (a link,
    /// or not the user's own) or the instance socket cannot be made.
    ProgramShell(int& argc, char** argv, const Identity& identity, Options options);
    ProgramShell(int& argc, char** argv, const Identity& identity)
        : ProgramShell(argc, argv, identity, Options())
    {
    }
    ~ProgramShell();
    ProgramShell(const ProgramShell&) = delete;
    ProgramShell& operator=(const ProgramShell&) = delete;

    /// False for a later instance, which should end with `forwardingStatus()`.
    [[nodiscard]] bool isPrimary() const noexcept { return m_application != nullptr; }
    /// 0 when every URL argument (or, without any, the reopen request) reached the running
    /// instance, else 1.
    [[nodiscard]] int forwardingStatus() const noexcept { return m_forwardingStatus; }

    /// The URL arguments this instance was started with (acceptable messages only).
    [[nodiscard]] const std::vector<std::string>& launchURLs() const noexcept { return m_launchURLs; }
    /// The other arguments, without the program's name.
    [[nodiscard]] const std::vector<std::string>& options() const noexcept { return m_options; }

    /// Receives the URLs later instances and `UrlOpener` hand over, on the main thread.
    void setURLHandler(SingleInstance::Handler handler);
    /// Called on the main thread when a later instance was started without URLs.
    void setReopenHandler(std::function<void()> handler);

    /// The application of the first instance; null in a later one.
    [[nodiscard]] QApplication* application() const noexcept { return m_application.get(); }

    /// Runs the event loop; returns its exit code.
    int exec();

    /// The bundle identifier of the running program: its "CFBundleIdentifier", or `fallback`.
    [[nodiscard]] static std::string runningBundleIdentifier(const std::string& fallback);

private:
    void forward(const std::filesystem::path& folder, const std::string& bundleIdentifier, const Options& options);

    std::vector<std::string> m_launchURLs;
    std::vector<std::string> m_options;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<QApplication> m_application;
    std::shared_ptr<QtMainQueue> m_queue;
    std::shared_ptr<MainQueue> m_previousQueue;
    std::shared_ptr<Workspace::Implementation> m_previousWorkspace;
    std::shared_ptr<DesktopEntryLauncher::StartupNotifier> m_previousStartupNotifier;
    SingleInstance::Handler m_handler;
    std::function<void()> m_reopenHandler;
    int m_forwardingStatus = 0;
};

} // namespace tessra
