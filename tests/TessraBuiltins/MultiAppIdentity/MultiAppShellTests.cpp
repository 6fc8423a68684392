#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "tests/TessraBuiltins/MultiAppIdentity/BundleFixtures.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(MultiAppShell, GivesNothingForAToolThatIsNoExecutableFile)
{
    TemporaryDirectory folder;
    writeFile(folder / "plain", "#!/bin/sh\necho hi\n");
    fs::permissions(folder / "plain", fs::perms(0644));
    fs::create_directories(folder / "folder");
    fs::permissions(folder / "folder", fs::perms(0755));
    fs::create_symlink(folder / "missing", folder / "broken");
    for (const auto& tool : {folder / "missing", folder / "plain", folder / "folder", folder / "broken"})
        EXPECT_FALSE(MultiAppShell::run(tool.string(), {}, 5s)) << tool;
}

TEST(MultiAppShell, RunsThroughTheToolTableAndKeepsBothOutputs)
{
    TemporaryDirectory tools;
    makeScript(tools.path(), "lipo", "echo \"out $1\"; echo err >&2; exit 3\n");
    const auto output = MultiAppShell::run("/usr/bin/lipo", {"-archs"}, 5s, ToolPaths(tools.path()));
    ASSERT_TRUE(output);
    EXPECT_EQ(output->status, 3);
    EXPECT_EQ(output->standardOutput, "out -archs\n");
    EXPECT_EQ(output->standardError, "err\n");
    EXPECT_EQ(output->text(), "out -archs\n\nerr\n");
    EXPECT_FALSE(output->timedOut);
}

TEST(MultiAppShell, AToolStoppedAtItsTimeOutEndsWithANonZeroStatus)
{
    TemporaryDirectory folder;
    const auto sleeper = makeScript(folder.path(), "sleeper", "exec sleep 30\n");
    // One that answers the stop request with a clean exit still counts as stopped.
    const auto polite = makeScript(folder.path(), "polite", "trap 'exit 0' TERM\nwhile :; do sleep 0.1; done\n");
    for (const auto& tool : {sleeper, polite}) {
        const auto output = MultiAppShell::run(tool.string(), {}, 1s);
        ASSERT_TRUE(output) << tool;
        EXPECT_TRUE(output->timedOut) << tool;
        EXPECT_NE(output->status, 0) << tool;
    }
}

TEST(MultiAppShell, APartThatIsNotUTF8CountsAsEmptyInTheText)
{
    const struct {
        std::string out;
        std::string err;
        std::string text;
    } cases[] = {
        {"ok", "fine", "ok\nfine"},
        {"\xff\xfe", "fine", "\nfine"},
        {"ok", "bad \xc3", "ok\n"},
        {"\xed\xa0\x80", "\xc0\xaf", "\n"},
        {"微信", "", "微信\n"},
    };
    for (const auto& c : cases) {
        const MultiAppShell::Output output{0, c.out, c.err};
        EXPECT_EQ(output.text(), c.text);
    }
}

TEST(MultiAppShell, DirectorySizeSumsVisibleRegularFilesWithoutFollowingLinks)
{
    TemporaryDirectory folder;
    const fs::path root = folder / "data";
    writeFile(root / "a.bin", std::string(100, 'a'));
    writeFile(root / "sub/b.bin", std::string(20, 'b'));
    writeFile(root / "sub/deeper/c.bin", std::string(3, 'c'));
    writeFile(root / ".hidden", std::string(1000, 'h'));
    writeFile(root / ".cache/inside.bin", std::string(5000, 'i'));
    writeFile(root / "sub/.secret/inside.bin", std::string(7000, 's'));
    writeFile(folder / "outside/big.bin", std::string(9000, 'o'));
    fs::create_symlink(folder / "outside/big.bin", root / "link-to-file");
    fs::create_symlink(folder / "outside", root / "link-to-folder");
    EXPECT_EQ(MultiAppShell::directorySize(root), 123);
    EXPECT_EQ(MultiAppShell::directorySize(folder / "missing"), 0);
    EXPECT_EQ(MultiAppShell::directorySize(root / "a.bin"), 0);
}

} // namespace
} // namespace tessra::test
