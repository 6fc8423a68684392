/*
 * Runs LauncherControl against a fake launcher program in a temporary bundle and checks when it
 * starts, toggles or quits that program. The launcher processes append lines to an events file
 * beside their bundle, from which the tests learn who started, with which arguments, and what
 * arrived. Quit requests travel as notifications over a private session bus, while a URL for a
 * running launcher goes through its instance socket. The mark of a pending start is cleared
 * through a manual main queue, so it stays until the test drains that queue.
 */
#include "Tessra/Shell/LauncherControl.h"

#include "Platform/Shell/ApplicationLauncher.h"
#include "Platform/Shell/InstanceChannel.h"
#include "Platform/Shell/RunningApplications.h"
#include "TessraCore/Foundation/ManualMainQueue.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/CoreApplication.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/StaleSocket.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// One line the fake launcher wrote.
struct Event {
    // The first word of the line; the process identifier follows, and what remains is the detail,
    // which may be empty.
    std::string kind;
    pid_t pid = 0;
    std::string detail;
};

/// True once process `pid` has ended; a zombie that nobody reaped yet counts as ended.
bool hasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // A stat file that cannot be read means the process is gone, so that counts as ended too.
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return true;
    // The program name stands in brackets and may itself contain one, so the last closing bracket
    // is searched. In "4711 (a) b) Z 1" the state letter is two places after it: Z, a zombie.
    return line.substr(line.rfind(')') + 2, 1) == "Z";
}

/// A Tessra bundle holding the fake launcher, on a bus of the test's own, with the main
/// queue drained by the test. The launchers it starts are killed at the end.
class LauncherControlTest : public testing::Test {
protected:
    test::CoreApplication application;
    test::PrivateSessionBus bus;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    // Installing returns the queue that was in place before, which the destructor puts back. This
    // happens before control is built further down.
    std::shared_ptr<MainQueue> previousQueue = MainQueue::install(queue);
    test::TemporaryDirectory folder;
    fs::path tessra = folder / "Tessra.app";
    fs::path launcher = tessra / "Contents/Helpers/TessraLauncher.app";
    fs::path executable = launcher / "Contents/MacOS/TessraLauncher";
    // Running launchers are found, and at the end killed, by this identifier, so it must not match
    // those of another test.
    std::string identifier = test::uniqueBundleIdentifier("cn.tessra.test.launcher");
    // Declared last because it is built from the bundle path, the identifier and the bus
    // connection above; members are initialised in the order of their declaration.
    LauncherControl control {{tessra, identifier}, DistributedNotificationCenter(bus.connection())};

    LauncherControlTest()
    {
        test::writeInfoPlist(tessra, {{"CFBundleExecutable", "Tessra"}, {"CFBundleIdentifier", "cn.tessra.test.main"}});
        // The launcher's property list must carry the same identifier that was given to control,
        // or its processes would not be found.
        test::writeInfoPlist(launcher, {{"CFBundleExecutable", "TessraLauncher"}, {"CFBundleIdentifier", identifier}});
        test::copyExecutable(TESSRA_FAKE_LAUNCHER, executable);
        // Written well before any launcher starts: no instance looks stale by accident.
        fs::last_write_time(executable, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    ~LauncherControlTest() override
    {
        // This body runs before the members are destroyed, so the bundle and the bus still exist
        // while the processes are looked up.
        for (const auto& running : RunningApplications::withBundleIdentifier(identifier))
            ::kill(running.processIdentifier, SIGKILL);
        MainQueue::install(previousQueue);
    }

    [[nodiscard]] std::vector<Event> events() const
    {
        std::vector<Event> list;
        // Read from the start on each call. Before the first launcher has written anything the
        // file does not exist and the list is empty.
        std::ifstream in(launcher.parent_path() / "TessraLauncher.events");
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            Event event;
            words >> event.kind >> event.pid;
            // Leading blanks are skipped and the rest of the line is kept whole: "start 4711
            // --warm" gives the detail "--warm", while "ready 4711" leaves it empty.
            std::getline(words >> std::ws, event.detail);
            list.push_back(event);
        }
        return list;
    }

    [[nodiscard]] std::vector<Event> eventsOf(const std::string& kind) const
    {
        auto list = events();
        std::erase_if(list, [&](const Event& event) { return event.kind != kind; });
        return list;
    }

    /// Waits until the launchers have written `count` events of `kind`.
    [[nodiscard]] bool eventually(const std::string& kind, std::size_t count) const
    {
        // The count covers the whole test, not just events since the call, so a second event is
        // awaited with 2. Qt events are handled meanwhile, so observers in the test receive their
        // notifications.
        return test::eventuallyHandlingEvents([&] { return eventsOf(kind).size() >= count; });
    }

    [[nodiscard]] std::vector<RunningApplication> runningLaunchers() const { return RunningApplications::withBundleIdentifier(identifier); }

    /// Waits until the start's end has cleared the pending mark through the main queue.
    [[nodiscard]] bool startSettles()
    {
        return test::eventually([&] {
            queue->drain();
            return !control.isLaunchPending();
        });
    }

    /// Starts a warm launcher through the control and waits until it listens.
    void startWarmLauncher()
    {
        control.ensureLauncherRunning();
        ASSERT_TRUE(eventually("ready", eventsOf("ready").size() + 1));
        ASSERT_TRUE(startSettles());
    }
};

TEST_F(LauncherControlTest, StartsTheLauncherOnceInTheBackgroundWithOnlyTheWarmArgument)
{
    EXPECT_EQ(control.launcherAppURL(), tessra / "Contents/Helpers/TessraLauncher.app");
    control.ensureLauncherRunning();
    EXPECT_TRUE(control.isLaunchPending());
    control.ensureLauncherRunning(); // while the first start is pending
    ASSERT_TRUE(eventually("ready", 1));
    ASSERT_TRUE(startSettles());

    // The pending mark is already cleared here, so it can only be the running launcher that
    // prevents another start.
    control.ensureLauncherRunning(); // one runs, and it is current
    EXPECT_FALSE(control.isLaunchPending()) << "a start was requested";
    const auto starts = eventsOf("start");
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_EQ(starts.front().detail, "--warm");
    EXPECT_TRUE(eventsOf("url").empty());
}

TEST_F(LauncherControlTest, StartsNothingWithoutALauncherInTheBundle)
{
    fs::remove_all(launcher);
    control.ensureLauncherRunning();
    EXPECT_FALSE(control.isLaunchPending());
}

TEST_F(LauncherControlTest, StartsNothingWhenTheLaunchersExecutableIsMissingOrCannotRun)
{
    const struct {
        const char* name;
        std::function<void()> breakIt;
    } cases[] = {
        {"missing", [&] { fs::remove(executable); }},
        {"a folder", [&] { fs::create_directory(executable); }},
        {"not executable", [&] {
             // The file has the right content but mode 0644, which lacks the execute permission
             // for everyone.
             test::copyExecutable(TESSRA_FAKE_LAUNCHER, executable);
             fs::permissions(executable, fs::perms(0644));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, be it nothing, a folder or a file; remove_all
        // accepts all three.
        fs::remove_all(executable);
        c.breakIt();
        control.ensureLauncherRunning();
        EXPECT_FALSE(control.isLaunchPending());
    }
    EXPECT_TRUE(eventsOf("start").empty());
}

TEST_F(LauncherControlTest, AsksAStaleLauncherToQuitAndStartsTheNewOneOnlyInALaterCall)
{
    startWarmLauncher();
    const auto old = runningLaunchers();
    ASSERT_EQ(old.size(), 1U);
    // Staleness is judged by the launch date against the executable's modification time, so
    // without a date the rest would prove nothing.
    ASSERT_TRUE(old.front().launchDate.has_value());
    // The program is updated after the launcher started.
    fs::last_write_time(executable, fs::file_time_type::clock::now() + std::chrono::hours(1));

    control.ensureLauncherRunning();
    EXPECT_FALSE(control.isLaunchPending()) << "started in the same call";
    ASSERT_TRUE(eventually("quit", 1));
    EXPECT_EQ(eventsOf("quit").front().pid, old.front().processIdentifier);
    // The old process has to be gone before the next call, which would otherwise still find a
    // stale launcher instead of an empty place.
    ASSERT_TRUE(test::eventually([&] { return runningLaunchers().empty(); }));
    EXPECT_EQ(eventsOf("start").size(), 1U);

    control.ensureLauncherRunning();
    EXPECT_TRUE(control.isLaunchPending());
    ASSERT_TRUE(eventually("ready", 2));
    EXPECT_EQ(eventsOf("start").size(), 2U);
}

TEST_F(LauncherControlTest, QuitReachesARunningLauncherAndIsNotPostedWhenNoneRuns)
{
    const DistributedNotificationCenter center(bus.connection());
    int quits = 0;
    int markers = 0;
    const auto quitObserver = center.addObserver("TessraLauncherQuitRequested", [&] { ++quits; });
    const auto markerObserver = center.addObserver("TessraTestMarker", [&] { ++markers; });

    // No launcher has been started yet, so this call must post nothing.
    control.quitLauncher();
    // One sender's signals arrive in order: a quit would come before the marker.
    ASSERT_TRUE(center.post("TessraTestMarker"));
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return markers == 1; }));
    EXPECT_EQ(quits, 0);

    startWarmLauncher();
    control.quitLauncher();
    ASSERT_TRUE(eventually("quit", 1));
    EXPECT_TRUE(test::eventually([&] { return runningLaunchers().empty(); }));
    // The test's own observer hears the same notification as the launcher; exactly one confirms
    // that the earlier call stayed silent.
    EXPECT_TRUE(test::eventuallyHandlingEvents([&] { return quits == 1; }));
}

TEST_F(LauncherControlTest, ToggleReachesTheRunningLauncherOrStartsOneWithTheURL)
{
    control.toggleLauncher();
    ASSERT_TRUE(eventually("url", 1));
    const auto starts = eventsOf("start");
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_EQ(starts.front().detail, "tessra-launcher://toggle") << "the URL is its only argument";

    // The fake records a URL from its arguments before it writes "ready", so the url event alone
    // does not show that it can be reached.
    ASSERT_TRUE(eventually("ready", 1));
    control.toggleLauncher();
    ASSERT_TRUE(eventually("url", 2));
    const auto urls = eventsOf("url");
    EXPECT_EQ(urls.back().detail, "tessra-launcher://toggle");
    // The same process as at the start: the second toggle was delivered to it and did not launch
    // another.
    EXPECT_EQ(urls.back().pid, starts.front().pid) << "the running launcher took it";
    EXPECT_EQ(eventsOf("start").size(), 1U);
}

TEST_F(LauncherControlTest, ASecondInstanceHandsItsURLToTheFirstAndEnds)
{
    startWarmLauncher();
    const pid_t first = eventsOf("ready").front().pid;
    // Started directly, because control would not launch a second instance beside a running one.
    ApplicationLauncher::start(launcher, {"tessra-launcher://show"});

    ASSERT_TRUE(eventually("forwarded", 1));
    const auto forwarded = eventsOf("forwarded").front();
    // The detail is the forwarding status, which the second instance also returns as its exit
    // code; 0 means the URL was handed over.
    EXPECT_EQ(forwarded.detail, "0");
    ASSERT_TRUE(eventually("url", 1));
    EXPECT_EQ(eventsOf("url").front().pid, first);
    EXPECT_EQ(eventsOf("url").front().detail, "tessra-launcher://show");
    // The ended process may linger as a zombie until it is reaped, which hasEnded accepts.
    EXPECT_TRUE(test::eventually([&] { return hasEnded(forwarded.pid); })) << "the second instance still runs";
    EXPECT_EQ(runningLaunchers().size(), 1U);
}

TEST_F(LauncherControlTest, ASocketLeftByACrashedLauncherIsCleanedUp)
{
    // The path is made from the launcher's identifier, so the leftover lies exactly where the new
    // launcher will want to listen.
    test::leaveStaleSocket(InstanceChannel::socketPath(InstanceChannel::preparedFolder(), identifier));
    control.toggleLauncher();
    ASSERT_TRUE(eventually("ready", 1));
    ASSERT_TRUE(eventually("url", 1));

    control.toggleLauncher();
    ASSERT_TRUE(eventually("url", 2));
    const auto urls = eventsOf("url");
    // The first URL came as a start argument, the second through the socket; equal process
    // identifiers show that the new launcher took over the path.
    EXPECT_EQ(urls[0].pid, urls[1].pid) << "the socket now leads to the new launcher";
    EXPECT_EQ(eventsOf("start").size(), 1U);
}

} // namespace
} // namespace tessra
