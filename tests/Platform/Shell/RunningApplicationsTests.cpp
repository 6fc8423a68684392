#include "Platform/Shell/ApplicationLauncher.h"
#include "Platform/Shell/RunningApplications.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

int nextNumber()
{
    static int number = 0;
    return ++number;
}

/// A bundle whose program waits a while; the processes it starts are killed at the end.
struct WaitingBundle {
    test::TemporaryDirectory folder;
    fs::path bundle = folder / "Waiting Probe.app";
    fs::path executable = bundle / "Contents/MacOS/Probe";
    // Unique, so a probe of another test or an earlier case that is still ending is not this one.
    std::string identifier = "cn.tessra.test.running." + std::to_string(::getpid()) + "." + std::to_string(nextNumber());

    explicit WaitingBundle(bool script)
    {
        test::writeInfoPlist(bundle, {{"CFBundleExecutable", "Probe"}, {"CFBundleIdentifier", identifier}});
        if (script)
            test::writeExecutable(executable, "#!/bin/sh\nsleep 60\n");
        else
            test::copyExecutable("/bin/sleep", executable);
    }
    ~WaitingBundle()
    {
        for (const auto& application : RunningApplications::withBundleIdentifier(identifier))
            ::kill(application.processIdentifier, SIGKILL);
    }

    [[nodiscard]] std::vector<RunningApplication> running() const { return RunningApplications::withBundleIdentifier(identifier); }
};

TEST(RunningApplications, FindsTheUsersProgramsByBundleWithTheirLaunchDates)
{
    for (const bool script : {false, true}) {
        SCOPED_TRACE(script ? "a script" : "a program");
        WaitingBundle probe(script);
        EXPECT_TRUE(probe.running().empty());
        const auto before = system_clock::now();
        ApplicationLauncher::start(probe.bundle, {"60"});
        const auto after = system_clock::now();

        ASSERT_TRUE(test::eventually([&] { return probe.running().size() == 1; }));
        const auto application = probe.running().front();
        EXPECT_EQ(application.bundle, probe.bundle);
        EXPECT_EQ(application.bundleIdentifier, probe.identifier);
        ASSERT_TRUE(application.launchDate.has_value());
        // Start times count in clock ticks: allow a little either side.
        EXPECT_GT(*application.launchDate, before - std::chrono::seconds(1));
        EXPECT_LT(*application.launchDate, after + std::chrono::seconds(1));
    }
}

TEST(RunningApplications, StillFindsAProgramWhoseExecutableWasReplaced)
{
    WaitingBundle probe(false);
    ApplicationLauncher::start(probe.bundle, {"60"});
    ASSERT_TRUE(test::eventually([&] { return probe.running().size() == 1; }));
    // An update puts a new file in its place; the old process runs the old code.
    fs::remove(probe.executable);
    test::copyExecutable("/bin/sleep", probe.executable);

    const auto running = probe.running();
    ASSERT_EQ(running.size(), 1U);
    EXPECT_EQ(running.front().bundle, probe.bundle);
}

TEST(RunningApplications, LeavesOutOtherUsersProcesses)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs another user to run a process";
    WaitingBundle probe(false);
    test::handOverToUnprivilegedUser(probe.folder.path());
    std::thread other([&] { (void)test::runUnprivileged(probe.executable, {"60"}); });
    // Seen from the process table, as root may; the list must not hold it.
    pid_t found = 0;
    const bool started = test::eventually([&] {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            if (fs::read_symlink(entry.path() / "exe", error) == probe.executable)
                found = std::stoi(entry.path().filename().string());
        }
        return found != 0;
    });
    const auto running = probe.running();
    if (found != 0)
        ::kill(found, SIGKILL);
    other.join();
    ASSERT_TRUE(started);
    EXPECT_TRUE(running.empty());
}

TEST(RunningApplications, KnowsNoLaunchDateOfAProcessThatIsGone)
{
    EXPECT_TRUE(RunningApplications::launchDate(::getpid()).has_value());
    EXPECT_FALSE(RunningApplications::launchDate(0).has_value());
    EXPECT_FALSE(RunningApplications::launchDate(-1).has_value());
}

} // namespace
} // namespace tessra
