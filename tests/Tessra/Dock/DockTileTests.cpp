/*
 * Checks how DockLauncherInstaller swaps the Launchpad tile in a Dock preferences file for a
 * helper tile and puts it back. The tests work in a DockHome: typically they write a Dock, run
 * replace or restore, and compare plists or raw bytes before and after. They expect a fixed order,
 * with the helper app built first, the old tile saved second and the Dock written last, so a
 * failure at one step leaves the Dock as it was. A successful restore from the backup also removes
 * the backup, while a failed one keeps it for another try.
 */
#include "tests/Tessra/Dock/DockFixture.h"

#include "Tessra/Dock/DockError.h"
#include "Tessra/Dock/DockPreferences.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace tessra {
namespace {

using test::DockHome;
using test::xmlOf;
namespace fs = std::filesystem;

// Turns a DockError into its message, so a test can compare it with the localized text. Other
// exception types pass through and fail the test, and the fixed text for success cannot be
// mistaken for an empty message.
std::string errorOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const DockError& error) {
        return error.message();
    }
    return "<no error>";
}

fs::path helperApp()
{
    return DockLauncherInstaller::helperAppURL();
}

TEST(DockTile, ReplacementChangesOnlyTheTypeAndDataOfTheLaunchpadTile)
{
    for (const bool binary : {false, true}) {
        DockHome home;
        home.writeDock(test::kStandardTiles, binary);
        const auto before = home.dock();
        auto installer = home.installer();
        EXPECT_FALSE(installer.isReplaced());

        installer.replaceLaunchpadTile();
        EXPECT_TRUE(installer.isReplaced());
        EXPECT_EQ(test::readFile(home.dockFile).starts_with("bplist00"), binary) << "the file keeps its format";
        const auto after = home.dock();
        // The tiles are taken out of both sides because they are compared one by one below. Both
        // plists are turned into XML text, so the same comparison serves the binary file.
        EXPECT_EQ(xmlOf(test::without(after.get(), {"persistent-apps"}).get()),
                  xmlOf(test::without(before.get(), {"persistent-apps"}).get()))
            << "every other key of the Dock stays";
        ASSERT_EQ(plist_array_get_size(plist_dict_get_item(after.get(), "persistent-apps")), 5u);
        for (uint32_t index : {0u, 1u, 2u, 4u})
            EXPECT_EQ(xmlOf(test::tileAt(after.get(), index)), xmlOf(test::tileAt(before.get(), index))) << index;
        const plist_t tile = test::tileAt(after.get(), 3);
        EXPECT_EQ(xmlOf(test::without(tile, {"tile-type", "tile-data"}).get()),
                  xmlOf(test::without(test::tileAt(before.get(), 3), {"tile-type", "tile-data"}).get()))
            << "the tile's own keys, data included, stay";
        EXPECT_EQ(test::stringAt(tile, {"tile-type"}), "file-tile");
        EXPECT_EQ(test::stringAt(tile, {"tile-data", "file-data", "_CFURLString"}),
                  "file://" + home.folders.home.string() + "/Applications/Tessra%20%E5%90%AF%E5%8A%A8%E5%8F%B0.app/");
        EXPECT_EQ(test::stringAt(tile, {"tile-data", "bundle-identifier"}), TessraIdentity::dockHelperBundleIdentifier);
        EXPECT_EQ(test::stringAt(tile, {"tile-data", "file-label"}), L10n::string("dock.helper.label"));
        EXPECT_EQ(plist_dict_get_item(plist_dict_get_item(tile, "tile-data"), "book"), nullptr);

        const auto backup = test::parsePlist(test::readFile(DockLauncherInstaller::backupURL()));
        // No tile of a five-tile Dock has index 99, so a value that was never read cannot pass for
        // 3.
        uint64_t index = 99;
        plist_get_uint_val(plist_dict_get_item(backup.get(), "index"), &index);
        EXPECT_EQ(index, 3u);
        EXPECT_EQ(xmlOf(plist_dict_get_item(backup.get(), "entry")), xmlOf(test::tileAt(before.get(), 3)));
        EXPECT_TRUE(test::readFile(DockLauncherInstaller::backupURL()).starts_with("<?xml"));

        installer.restoreLaunchpadTile();
        // The whole plist is compared, so restoring has to bring back the tile's data in full,
        // including what the replacement dropped.
        EXPECT_EQ(xmlOf(home.dock().get()), xmlOf(before.get())) << "the Dock is as it was";
        EXPECT_FALSE(fs::exists(DockLauncherInstaller::backupURL()));
        EXPECT_FALSE(installer.isReplaced());
    }
}

TEST(DockTile, BackupIsInTheApplicationSupportFolderWhateverTheDataRoot)
{
    DockHome home;
    test::ScopedEnvironmentVariable dataRoot("TESSRA_HOME", (home.bundles / "elsewhere").string());
    EXPECT_EQ(DockLauncherInstaller::backupURL(), home.folders.data / "Tessra/dock-launchpad-backup.plist");
}

TEST(DockTile, TilesAreRecognisedByIdentifierOrApplicationName)
{
    DockHome home;
    const auto installer = home.installer();
    const struct {
        const char* url;
        const char* identifier;
        bool helper;
        bool launchpad;
    } cases[] = {
        {"file:///Users/me/Applications/Tessra%20%E5%90%AF%E5%8A%A8%E5%8F%B0.app/", "", true, false},
        {"file:///elsewhere/", "cn.tessra.launcher.helper", true, false},
        {"file:///System/Applications/Launchpad.app/", "", false, true},
        {"file:///System/Applications/Apps.app/", "", false, true},
        {"file:///x/", "com.apple.launchpad.launcher", false, true},
        {"file:///x/", "com.apple.apps.launcher", false, true},
        {"file:///Applications/MyApps.app/", "com.example.myapps", false, false},
        {"file:///Applications/Apps.app.backup/", "", false, false},
        {"file:///Applications/Safari.app/", "com.apple.Safari", false, false},
        {"", "", false, false},
    };
    for (const auto& item : cases) {
        home.writeDock({test::fileTile(item.url, item.identifier)});
        const auto tiles = DockPreferences(home.dockFile).persistentApps();
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(installer.isHelperTile(tiles[0]), item.helper) << item.url << " " << item.identifier;
        EXPECT_EQ(installer.isSystemLaunchpadTile(tiles[0]), item.launchpad) << item.url << " " << item.identifier;
    }
}

TEST(DockTile, SecondReplacementKeepsTheFirstBackup)
{
    DockHome home;
    home.writeDock(test::kStandardTiles);
    auto installer = home.installer();
    installer.replaceLaunchpadTile();
    const std::string backup = test::readFile(DockLauncherInstaller::backupURL());
    // By now the Dock holds the helper tile, not Launchpad. Saving again would put the helper tile
    // over the copy of the original and leave nothing to restore from.
    installer.replaceLaunchpadTile();
    EXPECT_EQ(test::readFile(DockLauncherInstaller::backupURL()), backup);
}

TEST(DockTile, ReplacingAHelperTileRefreshesItWithoutABackup)
{
    DockHome home;
    // This tile has the helper's identifier but an old address, so it is recognised as the helper
    // although its target is out of date.
    const std::string oldHelper = test::fileTile("file:///old/Tessra%20%E5%90%AF%E5%8A%A8%E5%8F%B0.app/", "cn.tessra.launcher.helper");
    home.writeDock({test::kStandardTiles[0], oldHelper});
    home.installer().replaceLaunchpadTile();
    const auto after = home.dock();
    EXPECT_EQ(test::stringAt(test::tileAt(after.get(), 1), {"tile-data", "file-data", "_CFURLString"}),
              DockLauncherInstaller::fileURLString(helperApp()));
    EXPECT_FALSE(fs::exists(DockLauncherInstaller::backupURL()));
}

TEST(DockTile, DockWithoutALaunchpadTileOrDamagedStaysAsItIs)
{
    // Four ways a Dock can lack a usable Launchpad tile. The last two do contain that tile, but at
    // the wrong level of the plist, so finding its text somewhere is not enough.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"neither tile", test::dockPreferences({test::kStandardTiles[0], test::kStandardTiles[1]})},
        {"damaged", test::dockPreferences(test::kStandardTiles).substr(0, 400)},
        {"not a dictionary", "<plist version=\"1.0\"><array>" + test::kLaunchpadTile + "</array></plist>"},
        {"apps not an array", "<plist version=\"1.0\"><dict><key>persistent-apps</key>" + test::kLaunchpadTile + "</dict></plist>"},
    };
    for (const auto& item : cases) {
        DockHome home;
        test::writeFile(home.dockFile, item.bytes);
        auto installer = home.installer();
        EXPECT_EQ(errorOf([&] { installer.replaceLaunchpadTile(); }), L10n::string("dock.error.noSystemEntry")) << item.name;
        // Bytes are compared rather than plists, because a damaged file cannot be parsed and even
        // a rewrite with equal content would count as a change.
        EXPECT_EQ(test::readFile(home.dockFile), item.bytes) << item.name;
        EXPECT_TRUE(fs::exists(helperApp() / "Contents/Info.plist")) << item.name << ": the applet is still built";
        EXPECT_FALSE(fs::exists(DockLauncherInstaller::backupURL())) << item.name;
        EXPECT_FALSE(installer.isReplaced()) << item.name;
        EXPECT_NO_THROW(installer.restoreLaunchpadTile()) << item.name;
        EXPECT_EQ(test::readFile(home.dockFile), item.bytes) << item.name;
    }
    DockHome home;
    EXPECT_EQ(errorOf([&] { home.installer().replaceLaunchpadTile(); }), L10n::string("dock.error.noSystemEntry"))
        << "no Dock file at all";
    EXPECT_FALSE(fs::exists(home.dockFile));
}

TEST(DockTile, FailedBuildOrBackupLeavesTheDockAlone)
{
    DockHome home;
    home.writeDock(test::kStandardTiles);
    const std::string before = test::readFile(home.dockFile);
    // Signing belongs to building the helper, so this failure has to come before the Dock is
    // touched.
    home.breakTool("codesign");
    EXPECT_EQ(errorOf([&] { home.installer().replaceLaunchpadTile(); }), L10n::string("dock.error.signFailed"));
    EXPECT_EQ(test::readFile(home.dockFile), before);

    DockHome other;
    other.writeDock(test::kStandardTiles);
    const std::string otherBefore = test::readFile(other.dockFile);
    // A file where the backup's folder must be.
    test::writeFile(other.folders.data / "Tessra", "a file");
    // This is a filesystem_error, which errorOf does not catch. The backup's folder cannot be
    // created where a plain file stands, and the unchanged Dock shows that the backup is written
    // first.
    EXPECT_THROW(other.installer().replaceLaunchpadTile(), fs::filesystem_error);
    EXPECT_EQ(test::readFile(other.dockFile), otherBefore);
    EXPECT_FALSE(other.installer().isReplaced());
}

/// Files this process writes may hold no more than `bytes` while it lives.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // A write beyond the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write fails with an error that the installer can report. This comes
        // before the limit drops, so the default action is already off when the limit takes
        // effect.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // The hard limit stays as it was. A process may raise its soft limit back up to the hard
        // one without privileges, which lets the destructor restore it.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the saved limit and handler a second time, perhaps while another limit
    // is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
    void (*m_handler)(int) = SIG_DFL;
};

TEST(DockTile, UnwritableDockIsReportedAndChangesNothing)
{
    DockHome home;
    home.writeDock(test::kStandardTiles);
    auto installer = home.installer();
    installer.replaceLaunchpadTile();
    const std::string replaced = test::readFile(home.dockFile);
    const std::string backup = test::readFile(DockLauncherInstaller::backupURL());
    {
        // 64 bytes is less than the Dock file needs. The limit starts after the replacement has
        // written the Dock and the backup, and ends with this block.
        const FileSizeLimit limit(64);
        EXPECT_EQ(errorOf([&] { installer.restoreLaunchpadTile(); }), L10n::string("dock.error.writeDockFailed"));
    }
    EXPECT_EQ(test::readFile(home.dockFile), replaced);
    EXPECT_EQ(test::readFile(DockLauncherInstaller::backupURL()), backup) << "the saved tile is kept for the next try";
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(home.dockFile.parent_path()))
        leftovers.push_back(entry.path().filename().string());
    // A failed write must not leave a partial or temporary file beside the Dock's own.
    EXPECT_EQ(leftovers, std::vector<std::string> {"com.apple.dock.plist"});
}

TEST(DockTile, RestorePutsTheSavedTileWhereTheHelperTileNowIs)
{
    DockHome home;
    home.writeDock(test::kStandardTiles);
    auto installer = home.installer();
    installer.replaceLaunchpadTile();
    // The user dragged the helper tile to the front.
    const auto replaced = home.dock();
    {
        // A second parse, separate from replaced: setting the new array frees the old one in root,
        // while replaced keeps its nodes for copying.
        const auto root = home.dock();
        plist_t apps = plist_new_array();
        // Appending hands the node over to the array, which frees it later, so nodes that belong
        // to replaced are copied first.
        plist_array_append_item(apps, plist_copy(test::tileAt(replaced.get(), 3)));
        for (uint32_t index : {0u, 1u, 2u, 4u})
            plist_array_append_item(apps, plist_copy(test::tileAt(replaced.get(), index)));
        plist_dict_set_item(root.get(), "persistent-apps", apps);
        test::writeFile(home.dockFile, xmlOf(root.get()));
    }
    installer.restoreLaunchpadTile();
    const auto after = home.dock();
    const auto original = test::parsePlist(test::dockPreferences(test::kStandardTiles));
    // The tile was saved from index 3, yet it belongs at 0, where the helper tile now is. The
    // others keep the dragged order: original tile 0 is at 1, and tile 4 is still at 4.
    EXPECT_EQ(xmlOf(test::tileAt(after.get(), 0)), xmlOf(test::tileAt(original.get(), 3)));
    EXPECT_EQ(xmlOf(test::tileAt(after.get(), 1)), xmlOf(test::tileAt(original.get(), 0)));
    EXPECT_EQ(xmlOf(test::tileAt(after.get(), 4)), xmlOf(test::tileAt(original.get(), 4)));
}

TEST(DockTile, RestoreWithoutAUsableBackupUsesTheSystemLauncherOrFails)
{
    // An empty backup field means the backup is removed, and a text means an unusable one takes
    // its place. Restoring then succeeds just in the cases where the system application is on
    // disk.
    const struct {
        const char* name;
        std::optional<std::string> backup;
        bool systemApplication;
        bool restored;
    } cases[] = {
        {"no backup, no application", std::nullopt, false, false},
        {"damaged backup, no application", std::string("<plist><dict><key>entry"), false, false},
        {"entry no dictionary, no application", std::string("<plist version=\"1.0\"><dict><key>entry</key><string>x</string></dict></plist>"), false, false},
        {"no backup, the application on disk", std::nullopt, true, true},
        {"damaged backup, the application on disk", std::string("garbage"), true, true},
    };
    for (const auto& item : cases) {
        DockHome home;
        home.writeDock(test::kStandardTiles);
        auto installer = home.installer();
        installer.replaceLaunchpadTile();
        fs::remove(DockLauncherInstaller::backupURL());
        if (item.backup)
            test::writeFile(DockLauncherInstaller::backupURL(), *item.backup);
        if (item.systemApplication)
            test::writeInfoPlist(home.systemApps / "Launchpad.app", {{"CFBundleName", "Launchpad"}});
        const std::string replaced = test::readFile(home.dockFile);

        const std::string error = errorOf([&] { installer.restoreLaunchpadTile(); });
        if (!item.restored) {
            EXPECT_EQ(error, L10n::string("dock.error.noBackup")) << item.name;
            EXPECT_EQ(test::readFile(home.dockFile), replaced) << item.name;
            EXPECT_EQ(fs::exists(DockLauncherInstaller::backupURL()), item.backup.has_value()) << item.name << ": the backup stays";
            continue;
        }
        EXPECT_EQ(error, "<no error>") << item.name;
        const auto restored = home.dock();
        // The fallback tile takes the helper tile's place, still index 3, and points to the
        // application found on disk, since no saved tile can be read.
        const plist_t tile = test::tileAt(restored.get(), 3);
        EXPECT_EQ(test::stringAt(tile, {"tile-data", "file-data", "_CFURLString"}),
                  DockLauncherInstaller::fileURLString(home.systemApps / "Launchpad.app"))
            << item.name;
        EXPECT_EQ(test::stringAt(tile, {"tile-data", "bundle-identifier"}), "com.apple.launchpad.launcher") << item.name;
        EXPECT_EQ(test::stringAt(tile, {"tile-data", "file-label"}), "Launchpad") << item.name;
        EXPECT_FALSE(installer.isReplaced()) << item.name;
    }
}

TEST(DockTile, RestoreWithoutAHelperTileChangesNothing)
{
    DockHome home;
    home.writeDock(test::kStandardTiles);
    // The text is no plist, so its survival shows that restore leaves the backup alone when the
    // Dock has no helper tile.
    test::writeFile(DockLauncherInstaller::backupURL(), "kept");
    const std::string before = test::readFile(home.dockFile);
    EXPECT_NO_THROW(home.installer().restoreLaunchpadTile());
    EXPECT_EQ(test::readFile(home.dockFile), before);
    EXPECT_EQ(test::readFile(DockLauncherInstaller::backupURL()), "kept");
}

TEST(DockTile, HostileBackupFolderChangesNothingTheToolsDo)
{
    DockHome home;
    // The folder name carries both kinds of quotes, a command substitution, a backslash and
    // backticks, which a shell would act on if the name reached it unquoted.
    const fs::path hostile = home.bundles / "da'ta \"$(touch pwned)\" \\ `id`";
    test::ScopedEnvironmentVariable data("XDG_DATA_HOME", hostile.string());
    home.writeDock(test::kStandardTiles);
    const std::string before = test::readFile(home.dockFile);
    auto installer = home.installer();
    installer.replaceLaunchpadTile();
    EXPECT_TRUE(fs::exists(hostile / "Tessra/dock-launchpad-backup.plist"));
    installer.restoreLaunchpadTile();
    EXPECT_EQ(xmlOf(home.dock().get()), xmlOf(test::parsePlist(before).get()));
    EXPECT_FALSE(fs::exists(home.bundles / "pwned"));
}

} // namespace
} // namespace tessra
