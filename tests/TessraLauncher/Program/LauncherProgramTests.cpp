#include "Platform/Qt/DistributedNotificationCenter.h"
#include "Platform/Shell/InstanceChannel.h"
#include "Platform/ToolRunner.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/TessraIdentity.h"

#include "tests/Support/BundleFixture.h"
#include "tests/Support/ChildProgram.h"
#include "tests/Support/CoreApplication.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/X11Keyboard.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// The pixels of rows `top` to `bottom` of the window `id` (a decimal X window id).
std::vector<std::uint8_t> windowRows(const std::string& id, int top, int bottom)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::vector<std::uint8_t> pixels;
    if (xcb_connection_has_error(connection) == 0) {
        const auto window = static_cast<xcb_window_t>(std::stoul(id));
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (geometry != nullptr && bottom > top && bottom <= geometry->height) {
            xcb_get_image_reply_t* image = xcb_get_image_reply(
                connection,
                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, static_cast<std::int16_t>(top), geometry->width,
                              static_cast<std::uint16_t>(bottom - top), ~0U),
                nullptr);
            if (image != nullptr) {
                const std::uint8_t* data = xcb_get_image_data(image);
                pixels.assign(data, data + xcb_get_image_data_length(image));
            }
            std::free(image);
        }
        std::free(geometry);
    }
    xcb_disconnect(connection);
    return pixels;
}

/// A point in a window, in its pixels.
struct WindowPoint {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPoint&) const = default;
};

/// The middle of the new-group button in the launcher window `id`. The backdrop is one
/// colour across each row, so the pieces standing out from it form bands of rows: the
/// search capsule first, then the filter row, which ends with the button.
std::optional<WindowPoint> newGroupButton(const std::string& id)
{
    constexpr int kRows = 300;
    constexpr int kButtonHalfWidth = 16;
    const std::vector<std::uint8_t> pixels = windowRows(id, 0, kRows);
    if (pixels.empty())
        return std::nullopt;
    const std::size_t stride = pixels.size() / kRows;
    const auto standsOut = [&](std::size_t pixel, std::size_t backdrop) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(static_cast<int>(pixels[pixel + channel]) - static_cast<int>(pixels[backdrop + channel])) > 2)
                return true;
        }
        return false;
    };
    // Per row, the last column that differs from the row's first; -1 for a plain row.
    std::vector<int> rightEnds(kRows, -1);
    for (int row = 0; row < kRows; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * stride;
        for (int column = static_cast<int>(stride / 4) - 1; column > 0 && rightEnds[row] < 0; --column) {
            if (standsOut(start + 4 * static_cast<std::size_t>(column), start))
                rightEnds[row] = column;
        }
    }
    int bands = 0;
    int top = -1;
    for (int row = 0; row <= kRows; ++row) {
        const bool marked = row < kRows && rightEnds[row] >= 0;
        if (marked && top < 0)
            top = row;
        if (marked || top < 0)
            continue;
        if (++bands == 2) {
            const int middle = (top + row) / 2;
            return WindowPoint{rightEnds[middle] - kButtonHalfWidth, middle};
        }
        top = -1;
    }
    return std::nullopt;
}

/// The real launcher of a copy of the built bundle, on an X server, a session bus and a
/// home of the test's own, with one application in ~/Applications.
class LauncherProgramTest : public ::testing::Test {
protected:
    LauncherProgramTest()
    {
        fs::copy(TESSRA_BUNDLE_DIR, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // As installed: the launcher is older than any start of it, so the main program
        // never takes a running one for a stale build.
        fs::last_write_time(launcher, fs::file_time_type::clock::now() - std::chrono::hours(1));
        writeInfoPlist(folders.home / "Applications/Notes.app", {{"CFBundleIdentifier", "com.example.notes"}});
    }

    /// The visible launcher windows of any process, by their class: Qt leaves the plain
    /// WM_NAME of an untitled window empty, which xdotool's name search reads when no
    /// process is given.
    [[nodiscard]] static std::vector<std::string> launcherWindows()
    {
        const auto result = ToolRunner().run("/usr/bin/xdotool", {"search", "--onlyvisible", "--class", "^TessraLauncher$"});
        std::vector<std::string> windows;
        std::istringstream lines(result.standardOutput);
        for (std::string line; std::getline(lines, line);)
            windows.push_back(line);
        return windows;
    }
    /// Waits until `program`'s window is shown and has the keyboard.
    [[nodiscard]] bool shownWithTheKeyboard(const ChildProgram& program) const
    {
        return eventually([&] {
            const auto windows = visibleWindows(program);
            if (windows.empty())
                return false;
            const auto focus = ToolRunner().run("/usr/bin/xdotool", {"getwindowfocus"});
            return focus.standardOutput.find(windows.front()) != std::string::npos;
        });
    }
    /// The icon size the launcher settings file holds; 0 without one.
    [[nodiscard]] int storedIconSize() const
    {
        std::ifstream file(folders.preferences / "Tessra/launcher.conf");
        for (std::string line; std::getline(file, line);) {
            if (line.starts_with("TessraLauncherIconSize="))
                return std::stoi(line.substr(23));
        }
        return 0;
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
    /// Holds still for `milliseconds` and says whether `program` kept its window `shown` (or
    /// hidden) meanwhile.
    [[nodiscard]] bool keepsWindow(const ChildProgram& program, bool shown, int milliseconds) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            if (showsWindow(program) != shown)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }
    [[nodiscard]] bool staysHidden(const ChildProgram& program, int milliseconds) const
    {
        return keepsWindow(program, false, milliseconds);
    }
    /// The launcher's visible window other than `window`, its alert; empty without one.
    [[nodiscard]] static std::string alertWindow(const ChildProgram& program, const std::string& window)
    {
        const auto result = ToolRunner().run("/usr/bin/xdotool",
                                             {"search", "--onlyvisible", "--pid", std::to_string(program.pid()), "--name", "."});
        std::istringstream lines(result.standardOutput);
        for (std::string line; std::getline(lines, line);) {
            if (line != window)
                return line;
        }
        return {};
    }
    [[nodiscard]] static bool hasTheKeyboard(const std::string& window)
    {
        return ToolRunner().run("/usr/bin/xdotool", {"getwindowfocus"}).standardOutput.find(window) != std::string::npos;
    }
    /// What `read` gives once three reads 0.1 s apart agree and are `usable` (icons, slides
    /// and the entrance settled); the last read when they never do.
    template <class Read, class Usable>
    [[nodiscard]] static auto settled(Read read, Usable usable)
    {
        auto now = read();
        int agreeing = 0;
        (void)eventually([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            auto next = read();
            agreeing = usable(next) && next == now ? agreeing + 1 : 0;
            now = std::move(next);
            return agreeing >= 2;
        });
        return now;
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

TEST_F(LauncherProgramTest, TheMainProgramsShortcutShowsAndHidesTheRealLauncher)
{
    const ScopedEnvironmentVariable apiBase("TESSRA_API_BASE", "http://127.0.0.1:9");
    ChildProgram tessra(bundle / "Contents/MacOS/Tessra");
    // The main program starts its launcher in the background, unless it sees a launcher of
    // this user running already (another test's, on another X server): the shortcut then
    // starts one with the toggle link. Either way the shortcut shows this test's launcher.
    // The main program holds its shortcut (the first default, Alt+Super+Space) before its
    // window shows. (Probing the grab from here would take the keys from it.)
    ASSERT_TRUE(eventually([] {
        return !ToolRunner().run("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "^Tessra$"}).standardOutput.empty();
    }));
    ASSERT_TRUE(launcherWindows().empty()) << "a background start shows nothing";

    typeKeys("super+alt+space");
    ASSERT_TRUE(eventually([&] { return launcherWindows().size() == 1; })) << "the shortcut shows the launcher";
    typeKeys("super+alt+space");
    EXPECT_TRUE(eventually([&] { return launcherWindows().empty(); })) << "and hides it again";
    EXPECT_FALSE(tessra.exitStatus());
    ASSERT_TRUE(notifications.post(LauncherNames::kQuitNotification));
}

TEST_F(LauncherProgramTest, CtrlEqualsGrowsTheIconsCtrlQDoesNothingAndALaterShowReadsAnotherProgramsSize)
{
    ChildProgram program(launcher, {std::string(LauncherNames::kToggleURL)});
    ASSERT_TRUE(shownWithTheKeyboard(program));
    typeKeys("ctrl+equal");
    ASSERT_TRUE(eventually([&] { return storedIconSize() == 88; })) << "80 and 8, written to launcher.conf";
    typeKeys("ctrl+q");
    typeKeys("ctrl+w");
    typeKeys("ctrl+minus");
    ASSERT_TRUE(eventually([&] { return storedIconSize() == 80; })) << "the keys typed after Ctrl+Q still arrive";
    EXPECT_FALSE(program.exitStatus()) << "Ctrl+Q does not quit";
    EXPECT_TRUE(showsWindow(program)) << "nor do Ctrl+Q or Ctrl+W hide";

    ASSERT_TRUE(send("tessra-launcher://hide"));
    ASSERT_TRUE(eventually([&] { return !showsWindow(program); }));
    std::ofstream(folders.preferences / "Tessra/launcher.conf", std::ios::trunc)
        << "[General]\nTessraLauncherIconSize=104\n";
    ASSERT_TRUE(send("tessra-launcher://show"));
    ASSERT_TRUE(shownWithTheKeyboard(program));
    typeKeys("ctrl+equal");
    EXPECT_TRUE(eventually([&] { return storedIconSize() == 112; })) << "the show read 104 from the file";
    EXPECT_TRUE(quits(program));
}

TEST_F(LauncherProgramTest, RightAndLeftTurnThePagesAndStopAtTheFirst)
{
    for (int index = 0; index < 80; ++index) {
        const std::string name = "App " + std::to_string(100 + index);
        writeInfoPlist(folders.home / "Applications" / (name + ".app"),
                       {{"CFBundleIdentifier", "com.example.app" + std::to_string(index)}, {"CFBundleName", name}});
    }
    ChildProgram program(launcher, {std::string(LauncherNames::kToggleURL)});
    ASSERT_TRUE(shownWithTheKeyboard(program));
    const std::string window = visibleWindows(program).front();
    // No tile under the pointer: a hovered tile would look different on its way back.
    xdotool({"mousemove", "--sync", "2", "2"});
    // The grid's rows, below the search field (whose caret blinks) and above the page dots.
    const auto grid = [&] { return windowRows(window, 170, 600); };
    const auto settledGrid = [&] { return settled(grid, [](const auto& pixels) { return !pixels.empty(); }); };
    // One round first, so every icon of both pages has been drawn.
    typeKeys("Right");
    typeKeys("Left");
    const std::vector<std::uint8_t> first = settledGrid();
    ASSERT_FALSE(first.empty());

    typeKeys("Right");
    const std::vector<std::uint8_t> second = settledGrid();
    EXPECT_NE(second, first) << "Right turns to the next page";
    typeKeys("Left");
    EXPECT_EQ(settledGrid(), first) << "Left turns back";
    typeKeys("Left");
    EXPECT_EQ(settledGrid(), first) << "Left on the first page stays there";
    typeKeys("Right");
    EXPECT_EQ(settledGrid(), second);
    EXPECT_TRUE(quits(program));
}

TEST_F(LauncherProgramTest, EscInTheNewGroupAlertClosesOnlyTheAlertAndReturnCreatesTheGroup)
{
    // This user has chosen no desktop picture (the default names one a desktop may have
    // installed), so the backdrop is plain and the filter row can be read off the window.
    for (const char* key : {"picture-uri", "picture-uri-dark"})
        ASSERT_EQ(ToolRunner().run("/usr/bin/gsettings", {"set", "org.gnome.desktop.background", key, "''"}).status, 0);
    ChildProgram program(launcher, {std::string(LauncherNames::kToggleURL)});
    ASSERT_TRUE(shownWithTheKeyboard(program));
    const std::string window = visibleWindows(program).front();
    // No chip under the pointer while the row is read.
    xdotool({"mousemove", "--sync", "2", "2"});
    const auto button = settled([&] { return newGroupButton(window); }, [](const auto& point) { return point.has_value(); });
    ASSERT_TRUE(button) << "the filter row ends with the new-group button";
    // Clicks the button and waits for the alert to take the keyboard.
    const auto openAlert = [&] {
        xdotool({"mousemove", "--window", window, std::to_string(button->x), std::to_string(button->y), "click", "1"});
        return eventually([&] {
            const std::string alert = alertWindow(program, window);
            return !alert.empty() && hasTheKeyboard(alert);
        });
    };
    ASSERT_TRUE(openAlert());
    typeKeys("Escape");
    ASSERT_TRUE(eventually([&] { return alertWindow(program, window).empty(); })) << "Esc closes the alert";
    EXPECT_TRUE(keepsWindow(program, true, 500)) << "and only the alert";

    ASSERT_TRUE(openAlert());
    xdotool({"type", "Work"});
    typeKeys("Return");
    ASSERT_TRUE(eventually([&] { return alertWindow(program, window).empty(); })) << "Return closes the alert";
    const auto groups = [&] {
        std::ostringstream text;
        for (const auto& entry : fs::recursive_directory_iterator(folders.home)) {
            if (entry.path().filename() == "launcher-groups.json")
                text << std::ifstream(entry.path()).rdbuf();
        }
        return text.str();
    };
    EXPECT_TRUE(eventually([&] { return groups().find("\"name\":\"Work\"") != std::string::npos; }))
        << "and creates the group it names: " << groups();

    EXPECT_TRUE(showsWindow(program));
    // No window manager runs on this server: the launcher takes the keyboard back itself.
    ASSERT_TRUE(shownWithTheKeyboard(program));
    typeKeys("Escape");
    EXPECT_TRUE(eventually([&] { return !showsWindow(program); })) << "where Esc hides it";
    EXPECT_TRUE(quits(program));
}

} // namespace
} // namespace tessra::test
