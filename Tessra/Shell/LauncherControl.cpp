#include "Tessra/Shell/LauncherControl.h"

#include "Platform/Shell/ApplicationLauncher.h"
#include "Platform/Shell/RunningApplications.h"
#include "Platform/Shell/UrlOpener.h"
#include "Platform/SystemLog.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace tessra {
namespace fs = std::filesystem;

namespace {

/// When the file's content last changed; nothing when it cannot be read.
std::optional<std::chrono::system_clock::time_point> contentModificationDate(const fs::path& file)
{
    struct stat facts {};
    if (::stat(file.c_str(), &facts) != 0)
        return std::nullopt;
    using namespace std::chrono;
    const auto since = seconds(facts.st_mtim.tv_sec) + nanoseconds(facts.st_mtim.tv_nsec);
    return system_clock::time_point(duration_cast<system_clock::duration>(since));
}

} // namespace

LauncherControl::LauncherControl()
    : LauncherControl(Configuration {UrlOpener().tessraBundle()})
{
}

LauncherControl::LauncherControl(Configuration configuration, DistributedNotificationCenter notifications)
    : m_configuration(std::move(configuration))
    , m_notifications(std::move(notifications))
{
}

fs::path LauncherControl::launcherAppURL() const
{
    return UrlOpener::launcherBundle(m_configuration.tessraBundle);
}

fs::path LauncherControl::launcherExecutable() const
{
    return launcherAppURL() / "Contents" / "MacOS" / "TessraLauncher";
}

bool LauncherControl::isLauncherRunning() const
{
    return !RunningApplications::withBundleIdentifier(m_configuration.launcherBundleIdentifier).empty();
}

bool LauncherControl::quitStaleLauncherIfNeeded() const
{
    const auto running = RunningApplications::withBundleIdentifier(m_configuration.launcherBundleIdentifier);
    if (running.empty())
        return false;
    const auto modified = contentModificationDate(launcherExecutable());
    if (!modified)
        return false;
    for (const auto& instance : running) {
        if (instance.launchDate && *modified > *instance.launchDate) {
            quitLauncher();
            return true;
        }
    }
    return false;
}

void LauncherControl::ensureLauncherRunning()
{
    // A launcher asked to quit may end before the list below is read; the call must still
    // not start its successor.
    if (quitStaleLauncherIfNeeded())
        return;
    if (*m_launchPending || isLauncherRunning())
        return;
    const fs::path launcher = launcherAppURL();
    // The bundle's folder alone starts nothing: its executable must be there to run.
    const fs::path executable = launcherExecutable();
    std::error_code error;
    if (!fs::is_regular_file(executable, error) || ::access(executable.c_str(), X_OK) != 0)
        return;

    *m_launchPending = true;
    WorkerPool::global().submit([launcher, pending = m_launchPending] {
        try {
            ApplicationLauncher::start(launcher, {std::string(kStartArgument)});
        } catch (const std::exception& failure) {
            writeSystemLog(std::string("Tessra: the launcher could not be started: ") + failure.what());
        }
        MainQueue::current()->post([pending] { *pending = false; });
    });
}

void LauncherControl::quitLauncher() const
{
    if (isLauncherRunning())
        (void)m_notifications.post(kQuitNotification);
}

void LauncherControl::toggleLauncher() const
{
    WorkerPool::global().submit([opener = UrlOpener(m_configuration.tessraBundle)] {
        try {
            (void)opener.open(kToggleURL);
        } catch (const std::exception& failure) {
            writeSystemLog(std::string("Tessra: the launcher could not be shown: ") + failure.what());
        }
    });
}

} // namespace tessra
