#include "Platform/ToolRunner.h"
#include "tests/Support/Quarantine.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/UnprivilegedChild.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using test::hasQuarantine;
using test::setQuarantine;

ToolRunner::Result xattr(const std::vector<std::string>& arguments)
{
    return ToolRunner().run("/usr/bin/xattr", arguments);
}

/// A folder with quarantined files at two depths, one plain file, and a link to a
/// quarantined file outside it.
struct QuarantinedTree {
    test::TemporaryDirectory folder;
    fs::path root = folder / "Tessra.app";
    fs::path outside = folder / "outside.txt";

    QuarantinedTree()
    {
        test::writeFile(root / "Contents/Info.plist", "x");
        test::writeFile(root / "Contents/MacOS/Tessra", "x");
        test::writeFile(root / "Contents/plain.txt", "x");
        test::writeFile(outside, "x");
        fs::create_symlink(outside, root / "Contents/link");
        for (const fs::path& path : {root, root / "Contents", root / "Contents/Info.plist", root / "Contents/MacOS/Tessra", outside})
            setQuarantine(path);
    }
};

TEST(Xattr, DeletesOneAttributeAndReportsAMissingOneLikeTheSystemTool)
{
    test::TemporaryDirectory folder;
    const fs::path file = folder / "Tessra.dmg";
    test::writeFile(file, "image");
    setQuarantine(file);

    const auto removed = xattr({"-d", "com.apple.quarantine", file.string()});
    EXPECT_EQ(removed.status, 0) << removed.standardError;
    EXPECT_FALSE(hasQuarantine(file));

    const auto again = xattr({"-d", "com.apple.quarantine", file.string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.standardError, "xattr: " + file.string() + ": No such xattr: com.apple.quarantine\n");

    const auto absent = xattr({"-d", "com.apple.quarantine", (folder / "absent").string()});
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.standardError, "xattr: No such file: " + (folder / "absent").string() + "\n");
}

TEST(Xattr, RecursiveFormsClearTheTreeWithoutFollowingLinks)
{
    for (const std::vector<std::string>& flags : {std::vector<std::string> {"-dr"}, std::vector<std::string> {"-r", "-d"}}) {
        QuarantinedTree tree;
        std::vector<std::string> arguments = flags;
        arguments.push_back("com.apple.quarantine");
        arguments.push_back(tree.root.string());
        const auto result = xattr(arguments);
        EXPECT_EQ(result.status, 0) << result.standardError;
        EXPECT_EQ(result.standardError, "") << "entries without the attribute are no failure";
        for (const fs::path& path : {tree.root, tree.root / "Contents", tree.root / "Contents/Info.plist", tree.root / "Contents/MacOS/Tessra"})
            EXPECT_FALSE(hasQuarantine(path)) << path;
        EXPECT_TRUE(hasQuarantine(tree.outside)) << "the link was followed";
    }
}

TEST(Xattr, RecursiveFormsFailWhenNoEntryCarriedTheAttribute)
{
    for (const std::vector<std::string>& flags : {std::vector<std::string> {"-dr"}, std::vector<std::string> {"-r", "-d"}}) {
        test::TemporaryDirectory folder;
        const fs::path root = folder / "Clean.app";
        test::writeFile(root / "Contents/Info.plist", "x");
        fs::create_symlink("Info.plist", root / "Contents/link");
        test::writeFile(folder / "file", "x");
        for (const fs::path& path : {root, folder / "file"}) {
            std::vector<std::string> arguments = flags;
            arguments.push_back("com.apple.quarantine");
            arguments.push_back(path.string());
            const auto result = xattr(arguments);
            EXPECT_EQ(result.status, 1) << path;
            EXPECT_EQ(result.standardError, "xattr: " + path.string() + ": No such xattr: com.apple.quarantine\n");
        }
    }
}

TEST(Xattr, ARefusedRemovalIsReportedAsSuchAndNeverAsAMissingAttribute)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a tree another user owns: run as root";
    QuarantinedTree tree;
    test::letUnprivilegedUserReach(tree.root / "Contents/MacOS/Tessra");
    for (const fs::path& path : {tree.root, tree.root / "Contents", tree.root / "Contents/MacOS"})
        fs::permissions(path, fs::perms(0755));
    const fs::path tool = ToolRunner().paths().resolve("/usr/bin/xattr");

    const auto run = test::runUnprivileged(tool, {"-r", "-d", "com.apple.quarantine", tree.root.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("xattr: [Errno 13] Permission denied: '" + tree.root.string() + "'\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("xattr: [Errno 13] Permission denied: '" + (tree.root / "Contents/Info.plist").string() + "'\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("No such xattr"), std::string::npos) << run.output;
    EXPECT_TRUE(hasQuarantine(tree.root / "Contents/Info.plist"));
}

TEST(Xattr, OtherArgumentsFailLoudly)
{
    test::TemporaryDirectory folder;
    test::writeFile(folder / "f", "x");
    const std::vector<std::string> cases[] = {
        {"-w", "com.apple.quarantine", "1", (folder / "f").string()},
        {"-l", (folder / "f").string()},
        {"-d", "com.apple.quarantine"},
        {"-d", "", (folder / "f").string()},
        {"-rd", "com.apple.quarantine", (folder / "f").string()},
    };
    for (const auto& arguments : cases) {
        const auto result = xattr(arguments);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(arguments);
        EXPECT_TRUE(result.standardError.starts_with("xattr: unsupported arguments")) << result.standardError;
    }
}

} // namespace
} // namespace tessra
