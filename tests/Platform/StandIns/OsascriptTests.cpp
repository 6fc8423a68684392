#include "Platform/ToolRunner.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

ToolRunner::Result osascript(const std::vector<std::string>& lines, const std::vector<std::string>& arguments = {},
                             const std::optional<fs::path>& workingDirectory = std::nullopt)
{
    std::vector<std::string> command;
    for (const auto& line : lines) {
        command.push_back("-e");
        command.push_back(line);
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    ToolRunner::Options options;
    options.workingDirectory = workingDirectory;
    return ToolRunner().run("/usr/bin/osascript", command, options);
}

TEST(Osascript, RunsShellCommandsWithArgumentsAsSingleWords)
{
    test::TemporaryDirectory folder;
    const std::string hostile = "it's \"quoted\" $(touch x) `touch y`; touch z";
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {"a literal command", {"do shell script \"printf '%s' hello\""}, {}, "hello\n"},
        {"joined pieces in parentheses", {"do shell script (\"echo \" & quoted form of \"a  b\") & \" \" & \"x\""}, {}, "a  b x\n"},
        {"an argument through quoted form of",
         {"on run argv", "do shell script \"printf '<%s>' \" & quoted form of (item 2 of argv)", "end run"},
         {"first", hostile}, "<" + hostile + ">\n"},
        {"a literal with escapes", {"do shell script \"printf '%s' \" & quoted form of \"back\\\\slash \\\"q\\\"\""}, {},
         "back\\slash \"q\"\n"},
        {"keywords in any case, comments and several lines in one -e",
         {"On Run argv -- the handler\nDO SHELL SCRIPT \"echo \" & quoted form of (item 1 of argv)\nEND RUN"}, {"a'b"},
         "a'b\n"},
        {"a failure caught by try",
         {"try", "do shell script \"exit 3\"", "on error", "do shell script \"echo caught\"", "end try"}, {}, "caught\n"},
        {"stand-ins first in PATH", {"do shell script \"command -v open\""}, {},
         ToolRunner().paths().resolve("/usr/bin/open").string() + "\n"},
        {"administrator privileges run directly for the tests", {"do shell script \"echo admin\" with administrator privileges"},
         {}, "admin\n"},
    };
    test::ScopedEnvironmentVariable admin("TESSRA_STANDIN_ADMIN", "direct");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = osascript(c.lines, c.arguments, folder.path());
        EXPECT_EQ(result.status, 0) << result.standardError;
        EXPECT_EQ(result.standardOutput, c.output);
    }
    for (const char* made : {"x", "y", "z"})
        EXPECT_FALSE(fs::exists(folder / made)) << made << ": an argument ran as a command";
}

TEST(Osascript, ReportsExecutionErrorsLikeTheSystemTool)
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* admin;
        std::string error;
    } cases[] = {
        {"a failing command", {"do shell script \"echo broken >&2; exit 4\""}, "direct", "execution error: broken (4)\n"},
        {"a failing command without a message", {"do shell script \"exit 2\""}, "direct",
         "execution error: The command exited with a non-zero status. (2)\n"},
        {"an argument that is not there", {"on run argv", "do shell script quoted form of (item 1 of argv)", "end run"},
         "direct", "execution error: Can’t get item 1 of argv. (-1728)\n"},
        {"a dismissed administrator prompt", {"do shell script \"touch never\" with administrator privileges"}, "cancel",
         "execution error: User canceled. (-128)\n"},
        {"a dismissed prompt inside try and its handler",
         {"try", "do shell script \"true\" with administrator privileges", "on error",
          "do shell script \"true\" with administrator privileges", "end try"},
         "cancel", "execution error: User canceled. (-128)\n"},
    };
    test::TemporaryDirectory folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedEnvironmentVariable admin("TESSRA_STANDIN_ADMIN", c.admin);
        const auto result = osascript(c.lines, {}, folder.path());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.standardError, c.error);
        EXPECT_EQ(result.standardOutput, "");
    }
    EXPECT_FALSE(fs::exists(folder / "never"));
}

TEST(Osascript, RefusesEverythingOutsideItsLanguage)
{
    const std::vector<std::string> scripts[] = {
        {"do shell script (item 1 of argv)"},
        {"on run argv", "do shell script \"echo \" & (item 1 of argv)", "end run"},
        {"do shell script \"echo \" & quoted form of (item 1 of argv)"},
        {"on run", "do shell script \"echo\""},
        {"do shell script \"echo\"", "end run"},
        {"try", "do shell script \"echo\""},
        {"on error"},
        {"tell application \"Terminal\" to empty trash"},
        {"display dialog \"hello\""},
        {"do shell script \"echo\" with administrator"},
        {"do shell script \"unterminated"},
        {"do shell script \"echo\"; do shell script \"echo\""},
        {"on run argv", "end run", "do shell script \"echo\""},
    };
    for (const auto& lines : scripts) {
        const auto result = osascript(lines, {"x"});
        EXPECT_EQ(result.status, 1) << testing::PrintToString(lines);
        EXPECT_TRUE(result.standardError.starts_with("syntax error: ")) << result.standardError;
    }
    for (const std::vector<std::string>& arguments : {std::vector<std::string> {}, {"script.scpt"}, {"-e"}, {"-l", "JavaScript"}}) {
        const auto result = ToolRunner().run("/usr/bin/osascript", arguments);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(arguments);
        EXPECT_TRUE(result.standardError.starts_with("osascript: unsupported arguments")) << result.standardError;
    }
}

TEST(Osascript, EmptiesTheTrashReadOnlyFoldersIncludedWithoutFollowingLinks)
{
    test::ScopedUserFolders user;
    const fs::path trash = user.data / "Trash";
    const fs::path outside = user.home / "kept/precious.txt";
    test::writeFile(outside, "keep me");
    test::writeFile(trash / "files/report.txt", "r");
    test::writeFile(trash / "files/mod/cache/v1.0/go.mod", "module x");
    test::writeFile(trash / "files/.hidden", "h");
    fs::create_symlink(outside.parent_path(), trash / "files/link-to-kept");
    test::writeFile(trash / "info/report.txt.trashinfo", "[Trash Info]\n");
    test::writeFile(trash / "expunged/old", "o");
    test::writeFile(trash / "directorysizes", "");
    for (const fs::path& readOnly : {trash / "files/mod/cache/v1.0", trash / "files/mod/cache", trash / "files/mod"})
        fs::permissions(readOnly, fs::perms(0555));

    const auto result = osascript({"tell application \"Finder\" to empty trash"});
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, "");
    for (const char* folder : {"files", "info", "expunged"}) {
        EXPECT_TRUE(fs::is_directory(trash / folder)) << folder;
        EXPECT_TRUE(fs::is_empty(trash / folder)) << folder;
    }
    EXPECT_FALSE(fs::exists(trash / "directorysizes"));
    EXPECT_EQ(test::readFile(outside), "keep me");

    // An empty or missing Trash is no failure.
    fs::remove_all(trash);
    EXPECT_EQ(osascript({"tell application \"Finder\" to empty trash"}).status, 0);
}

} // namespace
} // namespace tessra
