/*
 * Builds the Dock helper applet in a home of the test's own and checks the finished bundle, when
 * it is rebuilt, what a failed build leaves behind and what running it does. A marker file placed
 * in the applet tells whether the bundle was replaced, since a new one does not have it. The tests
 * that run the applet start its program directly and watch either the launcher's socket or a file
 * written by a fake launcher. Changed applets and broken tools stay within one DockHome, so each
 * table row makes a new one.
 */
#include "tests/Tessra/Dock/DockFixture.h"

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Bundle/PropertyListDocument.h"
#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "Platform/Shell/InstanceChannel.h"
#include "Platform/ToolRunner.h"
#include "Tessra/Dock/DockError.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessra {
namespace {

using test::DockHome;
namespace fs = std::filesystem;

nlohmann::json information(const fs::path& applet)
{
    // The null value stands for a property list that cannot be parsed. value() throws on it, which
    // ends the test as failed.
    return PropertyList::parse(test::readFile(applet / "Contents/Info.plist")).value_or(nlohmann::json());
}

void editInformation(const fs::path& applet, const std::function<void(PropertyList::Document&)>& edit)
{
    // Works on the parsed document, so keys the edit leaves alone stay as the build wrote them and
    // a table row differs from a current applet in one thing only.
    auto document = PropertyList::Document::parse(test::readFile(applet / "Contents/Info.plist"));
    ASSERT_TRUE(document);
    edit(*document);
    test::writeFile(applet / "Contents/Info.plist", document->xml());
}

/// Entries of ~/Applications and of our temporary folder besides the applet.
std::vector<std::string> leftovers(const fs::path& applications)
{
    std::vector<std::string> names;
    for (const auto& folder : {applications, PrivateTemporaryDirectory::location()}) {
        // With the error code, a folder that does not exist is an empty one and throws nothing; it
        // then has no leftovers.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().filename() != DockLauncherInstaller::kHelperFileName)
                names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

TEST(DockHelperApplet, IsBuiltSignedAndNamedAsTheHelper)
{
    DockHome home;
    const auto applet = home.installer().buildHelperApp();
    EXPECT_EQ(applet, home.folders.home / "Applications" / "Tessra 启动台.app");

    const auto info = information(applet);
    EXPECT_EQ(info.value("CFBundleIdentifier", ""), TessraIdentity::dockHelperBundleIdentifier);
    EXPECT_EQ(info.value("CFBundleName", ""), L10n::string("dock.helper.name"));
    EXPECT_EQ(info.value("CFBundleDisplayName", ""), L10n::string("dock.helper.label"));
    EXPECT_EQ(info.value("CFBundleIconFile", ""), "applet.icns");
    EXPECT_EQ(info.value("CFBundleExecutable", ""), "applet") << "the compiler's own keys stay";
    EXPECT_EQ(info.at("LSUIElement"), true);
    // The type is checked separately, because nlohmann's comparison would also accept 5.0 as equal
    // to 5.
    EXPECT_TRUE(info.at("TessraHelperVersion").is_number_integer());
    EXPECT_EQ(info.at("TessraHelperVersion"), 5);
    EXPECT_EQ(info.value("TessraLauncherPath", ""), home.launcher.string());
    // macOS uses this key to find an icon in an asset catalog, so leaving it in could keep
    // applet.icns from being shown.
    EXPECT_FALSE(info.contains("CFBundleIconName"));

    const std::string icon = test::readFile(applet / "Contents/Resources/applet.icns");
    // An icns file begins with these four letters, and its images are marked by four-letter types.
    // Finding the types of the largest and the smallest image stands for the whole set.
    EXPECT_TRUE(icon.starts_with("icns"));
    EXPECT_NE(icon.find("ic10"), std::string::npos) << "the 1024-pixel image is in the icon";
    EXPECT_NE(icon.find("icp4"), std::string::npos) << "the 16-pixel image is in the icon";

    // Uses the tools of this home, the same folder the installer was given for signing.
    const auto verified = ToolRunner(ToolPaths(home.tools)).run("/usr/bin/codesign", {"--verify", "--deep", "--strict", applet.string()});
    EXPECT_EQ(verified.status, 0) << verified.standardError;
    EXPECT_EQ(leftovers(applet.parent_path()), std::vector<std::string>()) << "no staged applet, script or icon folder stays";
}

TEST(DockHelperApplet, IsRebuiltAtStartWhenOutdatedAndKeptWhenCurrent)
{
    // Each row changes one key of an applet that is up to date. "current" changes none and proves
    // that the marker survives when nothing calls for a build; "version as text" shows that the
    // type counts, as the string "5" is not the integer 5.
    const struct {
        const char* name;
        std::function<void(PropertyList::Document&)> edit;
        bool rebuilt;
    } cases[] = {
        {"current", [](PropertyList::Document&) {}, false},
        {"older version", [](PropertyList::Document& info) { info.setInteger("TessraHelperVersion", 4); }, true},
        {"version as text", [](PropertyList::Document& info) { info.setString("TessraHelperVersion", "5"); }, true},
        {"launcher moved", [](PropertyList::Document& info) { info.setString("TessraLauncherPath", "/elsewhere/TessraLauncher.app"); }, true},
        {"other label", [](PropertyList::Document& info) { info.setString("CFBundleDisplayName", "Launchpad"); }, true},
        {"shown in the Dock", [](PropertyList::Document& info) { info.setBoolean("LSUIElement", false); }, true},
        {"no version", [](PropertyList::Document& info) { info.remove("TessraHelperVersion"); }, true},
    };
    for (const auto& item : cases) {
        DockHome home;
        auto installer = home.installer();
        const auto applet = installer.buildHelperApp();
        // A build does not write this file, so it is gone exactly when the whole bundle was
        // replaced.
        test::writeFile(applet / "Contents/marker", "old");
        editInformation(applet, item.edit);
        installer.refreshHelperIfNeeded();
        EXPECT_EQ(!fs::exists(applet / "Contents/marker"), item.rebuilt) << item.name;
    }

    // Two cases that do not fit the table, because neither starts from a readable applet: first
    // there is none at all, then one with a broken Info.plist.
    DockHome home;
    testing::internal::CaptureStderr();
    home.installer().refreshHelperIfNeeded();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Dock helper applet built at " + DockLauncherInstaller::helperAppURL().string()),
              std::string::npos) << "the build is logged";
    EXPECT_EQ(information(DockLauncherInstaller::helperAppURL()).value("TessraHelperVersion", 0), 5) << "a missing applet is built";
    test::writeFile(DockLauncherInstaller::helperAppURL() / "Contents/Info.plist", "not a property list");
    home.installer().refreshHelperIfNeeded();
    EXPECT_EQ(information(DockLauncherInstaller::helperAppURL()).value("TessraHelperVersion", 0), 5) << "an unreadable one is rebuilt";
}

TEST(DockHelperApplet, FailedRebuildKeepsTheOldApplet)
{
    // Each row breaks one tool and expects the message of the step that needs it. The message for
    // sips names 16, the size at which the failure is met.
    const struct {
        const char* tool;
        std::string error;
    } cases[] = {
        {"osacompile", L10n::string("dock.error.compileFailed")},
        {"sips", L10n::format("dock.error.iconSizeFailed", {16})},
        {"iconutil", L10n::string("dock.error.iconConvertFailed")},
        {"codesign", L10n::string("dock.error.signFailed")},
    };
    for (const auto& item : cases) {
        DockHome home;
        const auto applet = home.installer().buildHelperApp();
        // The first build ran with all tools working, so there is a good applet to lose; only
        // after this is a tool broken.
        test::writeFile(applet / "Contents/marker", "old");
        home.breakTool(item.tool);
        try {
            (void)home.installer("/moved/TessraLauncher.app").buildHelperApp();
            // Records the failure without leaving the loop, so the remaining checks still run for
            // this tool.
            ADD_FAILURE() << item.tool << ": the build succeeded";
        } catch (const DockError& error) {
            EXPECT_EQ(error.message(), item.error) << item.tool;
        }
        EXPECT_TRUE(fs::exists(applet / "Contents/marker")) << item.tool;
        // The failed build was for the launcher under /moved, so finding the old path shows that
        // the applet's Info.plist was not touched.
        EXPECT_EQ(information(applet).value("TessraLauncherPath", ""), home.launcher.string()) << item.tool;
        EXPECT_EQ(leftovers(applet.parent_path()), std::vector<std::string>()) << item.tool;
        // The moved launcher makes the applet outdated, so the refresh tries the same build and
        // fails the same way. Unlike buildHelperApp() it logs the error and does not throw, and
        // the capture has to begin before the call.
        testing::internal::CaptureStderr();
        home.installer("/moved/TessraLauncher.app").refreshHelperIfNeeded(); // throws nothing
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("the Dock helper applet could not be built: " + item.error), std::string::npos)
            << item.tool << ": " << logged;
        EXPECT_TRUE(fs::exists(applet / "Contents/marker")) << item.tool;
    }
}

TEST(DockHelperApplet, ScriptEscapesTheLauncherPathInItsLiteral)
{
    // Without the C++ escapes the path is /a "b"\c$d.app. Quotes and backslashes each get a
    // backslash in the AppleScript literal. The dollar sign stays as it is, because `quoted form
    // of` keeps the shell from expanding it when the applet runs.
    const std::string script = DockLauncherInstaller::helperScript("/a \"b\"\\c$d.app");
    const std::string expected = "on run\n"
                                 "    -- 用 URL 唤起独立启动台进程：由它自己决定显示还是收起，主应用不参与。\n"
                                 "    try\n"
                                 "        do shell script \"open \" & quoted form of \"tessra-launcher://toggle\"\n"
                                 "    on error\n"
                                 "        try\n"
                                 "            do shell script \"open \" & quoted form of \"/a \\\"b\\\"\\\\c$d.app\"\n"
                                 "        end try\n"
                                 "    end try\n"
                                 "end run";
    EXPECT_EQ(script, expected);
}

/// Listens on the launcher's socket like a running launcher and hands over the first message.
class ListeningLauncher final {
public:
    // The socket is bound and listening when the constructor returns, so an applet started right
    // afterwards can connect even if the thread has not reached accept() yet.
    explicit ListeningLauncher(const fs::path& socket)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The address was zeroed, and at most one byte less than the field is copied, so the path
        // always ends in a zero.
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        // Close-on-exec keeps the socket out of the programs the test starts.
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_socket, 4) != 0)
            throw std::runtime_error("cannot listen on " + socket.string());
        // Started last, because the thread reads m_socket. It serves a single connection.
        m_message = std::async(std::launch::async, [this] {
            const int connection = ::accept(m_socket, nullptr, nullptr);
            if (connection < 0)
                return std::string();
            std::string line;
            char c = 0;
            // Reads byte by byte up to the newline, which is not kept. The end of the stream or an
            // error ends the loop too, and what came so far is the message.
            while (::read(connection, &c, 1) == 1 && c != '\n')
                line += c;
            [[maybe_unused]] const auto written = ::write(connection, "ok\n", 3);
            ::close(connection);
            return line;
        });
    }
    // The shutdown wakes a thread still waiting in accept(). Without it the test would hang when
    // nobody connected: the future of std::async waits for its task when m_message is destroyed,
    // right after this body.
    ~ListeningLauncher()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
    }
    ListeningLauncher(const ListeningLauncher&) = delete;
    ListeningLauncher& operator=(const ListeningLauncher&) = delete;

    // Can be asked once: get() uses up the future, and waiting on it again would be undefined. If
    // nothing arrived within kPatience, the placeholder makes the comparison fail with readable
    // text.
    [[nodiscard]] std::string message() { return m_message.wait_for(test::kPatience) == std::future_status::ready ? m_message.get() : "<nothing>"; }

private:
    int m_socket = -1;
    std::future<std::string> m_message;
};

TEST(DockHelperApplet, OpensTheToggleURLOfTheLauncher)
{
    DockHome home;
    const auto applet = home.installer().buildHelperApp();
    // The path is derived from the identifier in this home's launcher bundle, so the test listens
    // in place of that launcher and no other.
    const auto socket = InstanceChannel::socketPath(InstanceChannel::preparedFolder(), home.launcherIdentifier);
    ListeningLauncher launcher(socket);
    const auto run = ToolRunner().run((applet / "Contents/MacOS/applet").string(), {});
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(launcher.message(), "tessra-launcher://toggle");
    // Closing a Unix socket leaves its file behind, so it is removed here.
    fs::remove(socket);
}

TEST(DockHelperApplet, FallsBackToOpeningAHostileLauncherPathAsItStands)
{
    DockHome home;
    // The applet and the backup live under the same hostile names.
    const fs::path hostileHome = home.bundles / "ho'me \"$HOME\" `id` \\x";
    // Set before the build, because the applet's place follows from the home folder; the
    // starts_with() check below shows that it took effect.
    test::ScopedEnvironmentVariable homeVariable("HOME", hostileHome.string());
    const fs::path marker = home.bundles / "opened";
    // Quotes, a backslash, a variable and a command substitution would each change the command if
    // one layer of quoting, AppleScript's or the shell's, were missing.
    const fs::path launcher = home.bundles / "Launch'er \"$(touch pwned)\" \\n $PATH.app";
    test::writeInfoPlist(launcher, {{"CFBundleExecutable", "run"}});
    // The fake launcher writes the path it was started by, so the comparison below shows that the
    // name came through unchanged.
    test::writeExecutable(launcher / "Contents/MacOS/run", "#!/bin/sh\nprintf '%s' \"$0\" > '" + marker.string() + "'\n");

    const auto applet = home.installer(launcher).buildHelperApp();
    EXPECT_TRUE(applet.string().starts_with(hostileHome.string()));
    // Nothing listens for the toggle URL and the launcher in the bundle cannot start.
    const auto run = ToolRunner().run((applet / "Contents/MacOS/applet").string(), {}, ToolRunner::Options {home.bundles.path(), std::nullopt, true});
    // The failed toggle does not show in the status: the script catches it in its `on error` part
    // and opens the launcher's path.
    EXPECT_EQ(run.status, 0) << run.standardError;
    // The launcher runs as a process of its own, so the marker may appear after the applet has
    // ended.
    ASSERT_TRUE(test::eventually([&] { return fs::exists(marker); }));
    EXPECT_EQ(test::readFile(marker), (launcher / "Contents/MacOS/run").string());
    // This file would exist only if a shell had run the $(touch pwned) in the launcher's name.
    EXPECT_FALSE(fs::exists(home.bundles / "pwned"));
}

} // namespace
} // namespace tessra
