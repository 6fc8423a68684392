/*
 * Runs the URL handler registration script against a throwaway bundle and then opens links with
 * xdg-open, to see that the right program starts with the right argument. The fixture keeps the
 * desktop entries, the configuration and the notes file under one temporary folder, so a test
 * registers first and opens afterwards. The bundle's programs append their arguments to the notes
 * file, which the tests poll because a program may write after the opener has returned.
 */
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// A bundle whose two programs only note the arguments they were started with, and the
/// XDG folders of the test's own the script registers them in.
class RegisterUrlHandlersTest : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    fs::path dataHome = folder / "data";
    fs::path configHome = folder / "config";
    fs::path notes = folder / "opened";

    /// Makes `Tessra.app` in `parent` with both programs; its path.
    fs::path makeBundle(const fs::path& parent) const
    {
        const fs::path bundle = parent / "Tessra.app";
        for (const fs::path& program :
             {bundle / "Contents/MacOS/Tessra",
              bundle / "Contents/Helpers/TessraLauncher.app/Contents/MacOS/TessraLauncher"}) {
            // Each argument gets a line of its own and is appended, so a match on one URL plus one
            // newline also shows that a single start passed a single argument.
            writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + notes.string() + "'\n");
            fs::permissions(program, fs::perms::owner_all);
        }
        return bundle;
    }

    /// Runs `command` in the test's XDG folders with no desktop named; its exit status.
    int runInTheTestsDesktop(const std::string& command) const
    {
        // The string ends in assignments for `env`, so a command may begin with more of them, as
        // "DISPLAY=:0 xdg-open ..." does. `BROWSER=false` makes a fallback to the browser fail
        // instead of opening one.
        const std::string environment = "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION "
                                        "-u GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID -u XDG_DATA_DIRS "
                                        "XDG_DATA_HOME='" + dataHome.string() + "' XDG_CONFIG_HOME='" +
                                        configHome.string() + "' BROWSER=false ";
        const int status = std::system((environment + command).c_str());
        // A command ended by a signal has no exit status; -1 matches neither the 0 nor the 1 the
        // tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int registerBundle(const fs::path& bundle) const
    {
        // Single quotes carry spaces and double quotes in the bundle's path through the shell
        // unchanged.
        return runInTheTestsDesktop(std::string("bash '") + TESSRA_REGISTER_URL_HANDLERS + "' '" + bundle.string() + "'");
    }

    [[nodiscard]] std::string execLine(const std::string& desktopID) const
    {
        std::ifstream in(dataHome / "applications" / (desktopID + ".desktop"));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Exec=", 0) == 0)
                return line;
        return {};
    }

    [[nodiscard]] bool eventuallyNoted(const std::string& expected) const
    {
        // At most 200 looks, 10 ms apart, so about two seconds; a half-written file just fails the
        // comparison and is read again.
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (fs::exists(notes) && readFile(notes) == expected)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(RegisterUrlHandlersTest, TheGenericOpenerStartsTheRegisteredProgramsWithTheURL)
{
    const fs::path bundle = makeBundle(folder / "plain");
    ASSERT_EQ(registerBundle(bundle), 0);
    EXPECT_EQ(execLine("cn.tessra.tessra"), "Exec=" + (bundle / "Contents/MacOS/Tessra").string() + " %u")
        << "a path that needs no quotes gets none";

    ASSERT_EQ(runInTheTestsDesktop("DISPLAY=:0 xdg-open tessra://plugin/cn.example.notes"), 0);
    EXPECT_TRUE(eventuallyNoted("tessra://plugin/cn.example.notes\n"));
    // The programs append, so a leftover first URL would keep the second comparison from ever
    // matching.
    fs::remove(notes);
    ASSERT_EQ(runInTheTestsDesktop("DISPLAY=:0 xdg-open tessra-launcher://toggle"), 0);
    EXPECT_TRUE(eventuallyNoted("tessra-launcher://toggle\n"));
}

TEST_F(RegisterUrlHandlersTest, APathWithASpaceIsQuotedAsTheDesktopEntrySpecificationSays)
{
    const fs::path bundle = makeBundle(folder / "two words");
    ASSERT_EQ(registerBundle(bundle), 0);
    EXPECT_EQ(execLine("cn.tessra.tessra"), "Exec=\"" + (bundle / "Contents/MacOS/Tessra").string() + "\" %u");
}

TEST_F(RegisterUrlHandlersTest, APathWithCharactersAnEntryCannotTakeRegistersNothing)
{
    const fs::path bundle = makeBundle(folder / "quote\"d");
    EXPECT_EQ(registerBundle(bundle), 1);
    EXPECT_FALSE(fs::exists(dataHome / "applications" / "cn.tessra.tessra.desktop"));
}

} // namespace
} // namespace tessra::test
