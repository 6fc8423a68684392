#include "TessraCore/Host/InstallFolders.h"

#include "TessraCore/Foundation/PathError.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlugin = "cn.example.folders";
constexpr const char* kUuid = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

struct Folders : testing::Test {
    test::TemporaryDirectory folder;
    PluginPaths paths{folder / "data"};
    InstallFolders folders{paths};
    fs::path plugin = paths.pluginDirectory(kPlugin);

    void SetUp() override { paths.createBaseDirectories(); }

    /// A version folder holding one file whose content names it.
    void makeVersion(const fs::path& versionFolder, const std::string& content) const
    {
        test::writeFile(versionFolder / "manifest.json", content);
    }

    [[nodiscard]] std::set<std::string> namesIn(const fs::path& directory) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(Folders, AVersionIsReplacedOnlyAfterItWasMovedAside)
{
    makeVersion(plugin / "2.0.0", "old");
    makeVersion(plugin / ".2.0.0.aside", "stale");
    const fs::path staging = folders.newStagingFolder();
    EXPECT_EQ(staging.parent_path(), paths.downloadsDirectory());
    EXPECT_TRUE(staging.filename().string().starts_with("extract-"));
    EXPECT_EQ(staging.filename().string().size(), 8u + 36u);
    makeVersion(staging, "new");

    EXPECT_FALSE(folders.moveVersionAside(kPlugin, "1.0.0"));
    EXPECT_TRUE(folders.moveVersionAside(kPlugin, "2.0.0"));
    EXPECT_EQ(namesIn(plugin), (std::set<std::string>{".2.0.0.aside"}));
    EXPECT_EQ(test::readFile(plugin / ".2.0.0.aside/manifest.json"), "old");

    folders.moveIntoVersion(staging, kPlugin, "2.0.0");
    EXPECT_EQ(test::readFile(plugin / "2.0.0/manifest.json"), "new");
    EXPECT_FALSE(fs::exists(staging));

    // A failed update takes the new folder away and puts the old one back.
    folders.removeVersion(kPlugin, "2.0.0");
    EXPECT_EQ(namesIn(plugin), (std::set<std::string>{"2.0.0"}));
    EXPECT_EQ(test::readFile(plugin / "2.0.0/manifest.json"), "old");
}

TEST_F(Folders, DiscardingTheAsideCopyKeepsTheNewVersion)
{
    makeVersion(plugin / "1.0.0", "old");
    ASSERT_TRUE(folders.moveVersionAside(kPlugin, "1.0.0"));
    const fs::path staging = folders.newStagingFolder();
    makeVersion(staging, "new");
    folders.moveIntoVersion(staging, kPlugin, "1.0.0");

    folders.discardAside(kPlugin, "1.0.0");
    EXPECT_EQ(namesIn(plugin), (std::set<std::string>{"1.0.0"}));
    EXPECT_EQ(test::readFile(plugin / "1.0.0/manifest.json"), "new");
}

TEST_F(Folders, MovesAreRefusedOutsideTheirFoldersAndOverAnExistingVersion)
{
    const fs::path outside = folder / "elsewhere";
    makeVersion(outside, "x");
    EXPECT_THROW(folders.moveIntoVersion(outside, kPlugin, "1.0.0"), PathError);
    EXPECT_TRUE(fs::exists(outside / "manifest.json"));
    EXPECT_THROW(folders.moveIntoVersion(paths.downloadsDirectory() / "a" / "b", kPlugin, "1.0.0"), PathError);
    EXPECT_THROW(folders.moveVersionAside(kPlugin, ".."), PathError);

    makeVersion(plugin / "1.0.0", "kept");
    const fs::path staging = folders.newStagingFolder();
    makeVersion(staging, "new");
    EXPECT_THROW(folders.moveIntoVersion(staging, kPlugin, "1.0.0"), fs::filesystem_error);
    EXPECT_EQ(test::readFile(plugin / "1.0.0/manifest.json"), "kept");
    EXPECT_TRUE(fs::exists(staging / "manifest.json"));
}

TEST_F(Folders, RemovalsTouchOnlyWhatLiesDirectlyInItsFolder)
{
    makeVersion(plugin / "1.0.0", "v");
    makeVersion(paths.dataDirectory(kPlugin), "data");
    makeVersion(paths.pluginsDirectory() / "cn.example.other" / "1.0.0", "other");
    const std::string asideName = std::string(".") + kPlugin + "." + kUuid + ".uninstall";
    makeVersion(paths.root() / asideName, "not in Plugins/");

    folders.removeStagingFolder(plugin);
    folders.removeStagingFolder(paths.downloadsDirectory());
    EXPECT_THROW((void)folders.movePluginFolderAside(".."), PathError);
    EXPECT_THROW((void)folders.movePluginFolderAside(""), PathError);
    EXPECT_THROW((void)folders.moveDataFolderAside(".."), PathError);
    folders.removeUninstallAside(plugin);
    folders.removeUninstallAside(paths.root() / asideName);
    folders.putBackUninstallAside(paths.root() / asideName);
    folders.removeVersion(kPlugin, "..");
    EXPECT_TRUE(fs::exists(plugin / "1.0.0/manifest.json"));
    EXPECT_TRUE(fs::exists(paths.dataDirectory(kPlugin) / "manifest.json"));
    EXPECT_TRUE(fs::exists(paths.root() / asideName / "manifest.json"));
    EXPECT_FALSE(fs::exists(paths.root() / kPlugin));
    EXPECT_TRUE(fs::is_directory(paths.downloadsDirectory()));

    // Each folder goes aside whole with one rename, into the folder it stood in.
    const auto pluginAside = folders.movePluginFolderAside(kPlugin);
    const auto dataAside = folders.moveDataFolderAside(kPlugin);
    ASSERT_TRUE(pluginAside && dataAside);
    EXPECT_EQ(pluginAside->parent_path(), paths.pluginsDirectory());
    EXPECT_EQ(dataAside->parent_path(), paths.pluginDataDirectory());
    EXPECT_EQ(test::readFile(*pluginAside / "1.0.0/manifest.json"), "v");
    EXPECT_FALSE(fs::exists(plugin));
    EXPECT_EQ(folders.movePluginFolderAside(kPlugin), std::nullopt);

    folders.removeUninstallAside(*pluginAside);
    folders.removeUninstallAside(*dataAside);
    EXPECT_FALSE(fs::exists(*pluginAside));
    EXPECT_FALSE(fs::exists(*dataAside));
    EXPECT_TRUE(fs::exists(paths.pluginsDirectory() / "cn.example.other" / "1.0.0"));
}

TEST_F(Folders, UninstallAsidesGoBackWhileTheirPluginIsInstalledAndAreDeletedOnceItIsNot)
{
    const std::string installed = "cn.example.installed";
    const std::string gone = "cn.example.gone";
    const auto asideOf = [](const std::string& id) { return "." + id + "." + kUuid + ".uninstall"; };
    const fs::path outside = folder / "outside";
    makeVersion(outside, "outside");
    for (const fs::path& parent : {paths.pluginsDirectory(), paths.pluginDataDirectory()}) {
        SCOPED_TRACE(parent.filename().string());
        makeVersion(parent / asideOf(installed), "aside");
        makeVersion(parent / asideOf(gone), "aside");
        // A plug-in that stands in place again keeps both: nothing is lost.
        makeVersion(parent / kPlugin, "in place");
        makeVersion(parent / asideOf(kPlugin), "aside");
        // A link of a deleted plug-in goes itself; what it points to stays.
        fs::create_directory_symlink(outside, parent / asideOf("cn.example.link"));
        // Names that merely look alike stay.
        const std::set<std::string> alike = {
            ".cn.example.gone.uninstall",
            ".cn.example.gone.E621E1F8-C36C-495A-93FC.uninstall",
            "cn.example.gone." + std::string(kUuid) + ".uninstall",
            ".." + std::string(kUuid) + ".uninstall",
            asideOf(gone) + "-copy",
        };
        for (const std::string& name : alike)
            makeVersion(parent / name, "alike");

        folders.recoverUninstallAsides([&](std::string_view id) { return id == installed || id == kPlugin; });

        std::set<std::string> expected = alike;
        expected.insert({installed, kPlugin, asideOf(kPlugin)});
        EXPECT_EQ(namesIn(parent), expected);
        EXPECT_EQ(test::readFile(parent / installed / "manifest.json"), "aside");
        EXPECT_EQ(test::readFile(parent / kPlugin / "manifest.json"), "in place");
        EXPECT_EQ(test::readFile(outside / "manifest.json"), "outside");
    }
}

TEST_F(Folders, RecoveryPutsBackAMissingVersionAndRemovesEveryOtherAsideCopy)
{
    const struct {
        const char* what;
        std::vector<std::string> before; // entries of the plug-in folder, each a version folder
        std::set<std::string> after;
        const char* restoredContent; // content of 1.0.0 afterwards
    } cases[] = {
        {"missing version comes back", {".1.0.0.aside"}, {"1.0.0"}, ".1.0.0.aside"},
        {"present version wins", {"1.0.0", ".1.0.0.aside"}, {"1.0.0"}, "1.0.0"},
        {"unsafe version text", {"..aside", "...aside"}, {}, nullptr},
        {"other hidden entries stay", {".keep", "1.0.0"}, {".keep", "1.0.0"}, "1.0.0"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        fs::remove_all(plugin);
        for (const std::string& name : testCase.before)
            makeVersion(plugin / name, name);

        folders.recoverAsideCopies();

        EXPECT_EQ(namesIn(plugin), testCase.after);
        if (testCase.restoredContent) {
            EXPECT_EQ(test::readFile(plugin / "1.0.0/manifest.json"), testCase.restoredContent);
        }
    }
}

TEST_F(Folders, RecoveryFollowsNoLinkAndSkipsFiles)
{
    const fs::path outside = folder / "outside";
    makeVersion(outside / ".1.0.0.aside", "outside");
    fs::create_symlink(outside, paths.pluginsDirectory() / "cn.example.link");
    test::writeFile(paths.pluginsDirectory() / "cn.example.file", "not a folder");

    folders.recoverAsideCopies();

    EXPECT_TRUE(fs::exists(outside / ".1.0.0.aside/manifest.json"));
    EXPECT_FALSE(fs::exists(outside / "1.0.0"));
    EXPECT_TRUE(fs::is_regular_file(paths.pluginsDirectory() / "cn.example.file"));
}

} // namespace
} // namespace tessra
