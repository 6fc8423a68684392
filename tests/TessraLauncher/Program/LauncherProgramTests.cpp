#include "Platform/Qt/DistributedNotificationCenter.h"
#include "Platform/Shell/InstanceChannel.h"
#include "Platform/ToolRunner.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/TessraIdentity.h"

#include "tests/Support/BundleFixture.h"
#include "tests/Support/ChildProgram.h"
#include "tests/Support/CoreApplication.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/X11Keyboard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// The real launcher of a copy of the built bundle, on an X server, a session bus and a
/// home of the test's own, with one application in ~/Applications.
class LauncherProgramTest : public ::testing::Test {
protected:
    LauncherProgramTest()
    {
        fs::copy(TESSRA_BUNDLE_DIR, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        writeInfoPlist(folders.home / "Applications/Notes.app", {{"CFBundleIdentifier", "com.example.notes"}});
    }

    /// The launcher's visible windows.
    [[nodiscard]] std::vector<std::string> visibleWindows(const ChildProgram& program) const
    {
        const auto result = ToolRunner().run("/usr/bin/xdotool",
                                             {"search", "--onlyvisible", "--pid", std::to_string(program.pid()), "--name", "^TessraLauncher$"});
        std::vector<std::string> windows;
        std::istringstream lines(result.standardOutput);
        for (std::string line; std::getline(lines, line);)
            windows.push_back(line);
        return windows;
    }
    [[nodiscard]] bool showsWindow(const ChildProgram& program) const { return !visibleWindows(program).empty(); }
    /// "<width>x<height>" of the first visible window.
    [[nodiscard]] std::string windowSize(const ChildProgram& program) const
    {
        const auto windows = visibleWindows(program);
        if (windows.empty())
            return {};
        const auto result = ToolRunner().run("/usr/bin/xdotool", {"getwindowgeometry", "--shell", windows.front()});
        std::string width;
        std::string height;
        std::istringstream lines(result.standardOutput);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("WIDTH="))
                width = line.substr(6);
            if (line.starts_with("HEIGHT="))
                height = line.substr(7);
        }
        return width + "x" + height;
    }
    /// Hands `url` to the running launcher as the main program's `UrlOpener` does.
    [[nodiscard]] static bool send(const std::string& url)
    {
        return InstanceChannel::send(
            InstanceChannel::socketPath(InstanceChannel::preparedFolder(), TessraIdentity::launcherBundleIdentifier), url);
    }
    /// Holds still for `milliseconds` and says whether `program` showed a window meanwhile.
    [[nodiscard]] bool staysHidden(const ChildProgram& program, int milliseconds) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            if (showsWindow(program))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }
    [[nodiscard]] bool quits(ChildProgram& program) const
    {
        if (!notifications.post(LauncherNames::kQuitNotification))
            return false;
        const bool ended = eventually([&] { return program.exitStatus().has_value(); });
        EXPECT_EQ(program.exitStatus(), 0);
        return ended && program.exitStatus() == 0;
    }

    const CoreApplication application;
    const PrivateXServer server;
    const PrivateSessionBus bus;
    ScopedUserFolders folders;
    const fs::path bundle = folders.folder / "Tessra.app";
    const fs::path launcher = bundle / "Contents/Helpers/TessraLauncher.app/Contents/MacOS/TessraLauncher";
    /// A connection of its own to this test's bus (Qt keeps the first session bus it met).
    const DistributedNotificationCenter notifications{QDBusConnection::connectToBus(
        QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("launcher-program-test-") + QString::number(++connections))};
    static inline int connections = 0;
};

TEST_F(LauncherProgramTest, APlainStartShowsTheWindowOverTheScreenAndTheQuitRequestEndsIt)
{
    ChildProgram program(launcher);
    EXPECT_TRUE(staysHidden(program, 300)) << "the first show waits 0.6 s";
    ASSERT_TRUE(eventually([&] { return showsWindow(program); }));
    EXPECT_EQ(windowSize(program), "1280x800");
    EXPECT_TRUE(quits(program));
}

TEST_F(LauncherProgramTest, AWarmStartWaitsForItsURLsAndASecondWarmStartShowsNothing)
{
    ChildProgram program(launcher, {"--warm"});
    ASSERT_TRUE(eventually([&] { return send("tessra-launcher://hide"); })) << "the launcher listens";
    EXPECT_TRUE(staysHidden(program, 1000));

    ASSERT_TRUE(send("tessra-launcher://toggle"));
    ASSERT_TRUE(eventually([&] { return showsWindow(program); }));
    ASSERT_TRUE(send("tessra-launcher://hide"));
    ASSERT_TRUE(eventually([&] { return !showsWindow(program); }));
    ASSERT_TRUE(send("TESSRA-LAUNCHER://show"));
    EXPECT_TRUE(staysHidden(program, 500)) << "the scheme is compared exactly";
    ASSERT_TRUE(send("tessra-launcher://SHOW"));
    ASSERT_TRUE(eventually([&] { return showsWindow(program); })) << "another host toggles";
    ASSERT_TRUE(send("tessra-launcher://hide"));
    ASSERT_TRUE(eventually([&] { return !showsWindow(program); }));

    ChildProgram second(launcher, {"--warm"});
    ASSERT_TRUE(eventually([&] { return second.exitStatus().has_value(); }));
    EXPECT_EQ(second.exitStatus(), 0);
    EXPECT_TRUE(staysHidden(program, 800)) << "a racing background start asks for nothing";

    ChildProgram reopen(launcher);
    ASSERT_TRUE(eventually([&] { return reopen.exitStatus().has_value(); }));
    EXPECT_TRUE(eventually([&] { return showsWindow(program); })) << "a later plain start reopens";
    EXPECT_TRUE(quits(program));
}

TEST_F(LauncherProgramTest, AStartWithTheToggleURLShowsAtOnceAndEscHidesIt)
{
    ChildProgram program(launcher, {std::string(LauncherNames::kToggleURL)});
    ASSERT_TRUE(eventually([&] { return showsWindow(program); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    typeKeys("Escape");
    EXPECT_TRUE(eventually([&] { return !showsWindow(program); }));
    EXPECT_TRUE(quits(program));
}

} // namespace
} // namespace tessra::test
