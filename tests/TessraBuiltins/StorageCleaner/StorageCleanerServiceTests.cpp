/*
 * Checks how StorageCleanerService lists its targets, measures them, moves them to the Trash,
 * finds large files and empties the Trash. Most tests first make a ScopedUserFolders and then
 * write files under its home and caches. Targets are asked for after that, because some of them,
 * such as the container caches, list the folders found at that moment. The usual path runs from
 * targets() through find() to clean(); the returned RemovalCount is then compared together with
 * what is left on disk and what reached the Trash.
 */
#include "TessraBuiltins/StorageCleaner/StorageCleanerService.h"

#include "TessraBuiltins/StorageCleaner/StorageCleanerError.h"
#include "tests/Support/RecordingWorkspace.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using Kind = CleanerTarget::Kind;

// Keeps the order of `targets`, so one comparison checks both which targets exist and how they are
// sorted.
std::vector<std::string> keys(const std::vector<CleanerTarget>& targets)
{
    std::vector<std::string> result;
    for (const auto& target : targets)
        result.push_back(target.key);
    return result;
}

// The result refers into `targets`, so a temporary list lives just long enough for the caller to
// copy the target within the same expression. A missing key throws with its name, which ends the
// test there; of duplicates the first is returned.
const CleanerTarget& find(const std::vector<CleanerTarget>& targets, const std::string& key)
{
    const auto found = std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.key == key; });
    if (found == targets.end())
        throw std::runtime_error("no target " + key);
    return *found;
}

// A target keeps its place in the list even when it has no paths, so the key lists are the same
// whatever lies on disk.
TEST(StorageCleanerTargets, EachKindHasItsTargetsInTheirOrderWithLinuxCacheFolders)
{
    test::ScopedUserFolders user;
    // Two apps have a cache folder and one has only data. Only the first two may appear, and
    // sorted: com.example.Player comes before org.example.Editor although it is created last.
    fs::create_directories(user.home / ".var/app/org.example.Editor/cache");
    fs::create_directories(user.home / ".var/app/org.example.Viewer/data");
    fs::create_directories(user.home / ".var/app/com.example.Player/cache");

    EXPECT_EQ((std::array {Kind::cache, Kind::logs, Kind::developer}), allCases<Kind>());
    EXPECT_EQ(rawValue(Kind::developer), "developer");
    const auto cache = StorageCleanerService::targets(Kind::cache);
    EXPECT_EQ(keys(cache), (std::vector<std::string> {"cache.user", "cache.container", "cache.crash"}));
    EXPECT_EQ(find(cache, "cache.user").paths, (std::vector<fs::path> {user.caches}));
    EXPECT_EQ(find(cache, "cache.container").displayPaths(),
              (std::vector<std::string> {"~/.var/app/com.example.Player/cache", "~/.var/app/org.example.Editor/cache"}));
    EXPECT_TRUE(find(cache, "cache.crash").displayPaths().empty());

    const auto logs = StorageCleanerService::targets(Kind::logs);
    EXPECT_EQ(keys(logs), (std::vector<std::string> {"logs.user", "logs.system"}));
    for (const auto& target : logs)
        EXPECT_TRUE(target.paths.empty()) << target.key;

    const auto developer = StorageCleanerService::targets(Kind::developer);
    EXPECT_EQ(keys(developer),
              (std::vector<std::string> {"dev.xcode.derivedData", "dev.xcode.deviceSupport", "dev.xcode.archives",
                                         "dev.cocoapods", "dev.npm", "dev.yarn", "dev.pip", "dev.goBuild", "dev.goMod",
                                         "dev.gradle", "dev.maven", "dev.docker", "dev.homebrew", "dev.composer",
                                         "dev.gem"}));
    // Nothing here creates ~/.gradle or pip's folder, so developer paths are listed without a
    // check that they exist. displayPaths() shortens the home folder to "~".
    EXPECT_EQ(find(developer, "dev.gradle").displayPaths(), (std::vector<std::string> {"~/.gradle/caches"}));
    EXPECT_EQ(find(developer, "dev.pip").displayPaths(), (std::vector<std::string> {"~/.cache/pip"}));
    EXPECT_TRUE(find(developer, "dev.docker").paths.empty()) << "Docker's data and credentials are never a target";
    // A relative path would depend on the working directory of whoever runs the clean.
    for (const auto& target : developer) {
        EXPECT_EQ(target.kind, Kind::developer);
        for (const auto& path : target.paths)
            EXPECT_TRUE(path.is_absolute()) << target.key;
    }
}

TEST(StorageCleanerTargets, SizesAddUpTheExistingPaths)
{
    test::ScopedUserFolders user;
    test::writeFile(user.caches / "one/blob", std::string(100 * 1024, 'x'));
    test::writeFile(user.home / "two/blob", std::string(50 * 1024, 'x'));
    // The missing path in the middle must add nothing and must not stop the sum before "two" is
    // reached.
    const CleanerTarget target {"test", Kind::cache, {user.caches / "one", user.home / "missing", user.home / "two"}};
    const std::int64_t size = StorageCleanerService::size(target);
    // The files hold 100 and 50 KiB, so at least 153600 bytes. It is a lower bound in whole KiB,
    // not an exact value, because the sum may exceed the files' lengths.
    EXPECT_GE(size, 150 * 1024);
    EXPECT_EQ(size % 1024, 0);
    EXPECT_EQ(StorageCleanerService::size({"none", Kind::cache, {}}), 0);
}

// A cache target is emptied entry by entry and its folder stays, while a developer target's folder
// is moved as a whole.
TEST(StorageCleanerClean, MovesCacheEntriesAndDeveloperFoldersToTheTrash)
{
    test::ScopedUserFolders user;
    test::writeFile(user.caches / "thumbnails/a.png", "a");
    test::writeFile(user.caches / ".hidden-cache", "h");
    test::writeFile(user.caches / "fontconfig/x", "x");
    test::writeFile(user.home / ".gradle/caches/modules/m.jar", "m");
    // Lies beside the target folder, not in it, so it shows that the clean does not reach up to
    // the parent.
    test::writeFile(user.home / ".gradle/gradle.properties", "password=secret");

    const auto cache = StorageCleanerService::targets(Kind::cache);
    const auto developer = StorageCleanerService::targets(Kind::developer);
    const auto result = StorageCleanerService::clean({find(cache, "cache.user"), find(developer, "dev.gradle"),
                                                      find(developer, "dev.npm")});

    // Three cache entries, the hidden one included, plus the one Gradle folder make 4. The npm
    // folder does not exist and adds to neither number.
    EXPECT_EQ(result, (RemovalCount {4, 0}));
    EXPECT_TRUE(fs::is_directory(user.caches)) << "the folder itself stays";
    EXPECT_TRUE(fs::is_empty(user.caches));
    EXPECT_FALSE(fs::exists(user.home / ".gradle/caches"));
    EXPECT_EQ(test::readFile(user.home / ".gradle/gradle.properties"), "password=secret");
    // "caches" is the Gradle folder, which arrives in the Trash under its last path component.
    for (const char* name : {"thumbnails", ".hidden-cache", "fontconfig", "caches"})
        EXPECT_TRUE(fs::exists(user.trashedFiles() / name)) << name;
}

// "/" and "/usr" are the machine's real folders, not part of the scoped home, so this test relies
// on the refusal coming before any move.
TEST(StorageCleanerClean, RefusesWhatLiesOutsideHomeOrIsHomeItself)
{
    test::ScopedUserFolders user;
    test::TemporaryDirectory outside;
    test::writeFile(outside / "npm/_cacache/index", "i");
    test::writeFile(outside / "caches/entry", "e");
    fs::create_directories(user.home / ".npm");
    // The path itself lies inside home, but what it leads to does not. The same holds for
    // "linked-caches" below.
    fs::create_symlink(outside / "npm/_cacache", user.home / ".npm/_cacache");
    test::writeFile(user.home / "notes.txt", "mine");
    fs::create_symlink(outside / "caches", user.home / "linked-caches");

    const auto result = StorageCleanerService::clean({
        find(StorageCleanerService::targets(Kind::developer), "dev.npm"),
        {"linked", Kind::cache, {user.home / "linked-caches"}},
        {"home", Kind::cache, {user.home}},
        {"root", Kind::developer, {"/"}},
        {"system", Kind::cache, {"/usr"}},
    });

    // Refused targets appear in neither number, unlike the links that lead to a folder inside home
    // in the next test, which show up in the second.
    EXPECT_EQ(result, (RemovalCount {0, 0}));
    EXPECT_EQ(test::readFile(outside / "npm/_cacache/index"), "i");
    EXPECT_EQ(test::readFile(outside / "caches/entry"), "e");
    EXPECT_EQ(test::readFile(user.home / "notes.txt"), "mine");
    EXPECT_TRUE(fs::is_symlink(user.home / ".npm/_cacache"));
}

TEST(StorageCleanerClean, ATargetThatIsALinkIsSkippedAndTheFolderItNamesKeptWhole)
{
    test::ScopedUserFolders user;
    // Each case gives a target's key, the path where that target expects its folder, and the
    // user's folder that a link at that path leads to.
    const struct {
        const char* target;
        fs::path link;
        fs::path folder;
    } cases[] = {
        {"dev.yarn", user.caches / "yarn", user.home / "Documents/projects"},
        {"dev.npm", user.home / ".npm/_cacache", user.home / "Work"},
        {"dev.gradle", user.home / ".gradle/caches", user.home / "Documents/gradle-settings"},
        {"cache.container", user.home / ".var/app/org.example.Editor/cache", user.home / "Pictures"},
    };
    // Seven letters, a NUL and a 0xff byte make 9. Without the explicit length the string would
    // end at the NUL, and damage to the bytes after it would go unseen.
    const std::string canary = std::string("keep me\0\xff", 9);
    for (const auto& c : cases) {
        test::writeFile(c.folder / "canary.bin", canary);
        test::writeFile(c.folder / "inner/more.txt", "more");
        fs::create_directories(c.link.parent_path());
        fs::create_directory_symlink(c.folder, c.link);
    }
    // Collected after the links are in place, since the container target lists the cache folders
    // it finds.
    std::vector<CleanerTarget> targets;
    for (const auto& kind : {Kind::cache, Kind::developer}) {
        for (const auto& c : cases) {
            for (const auto& target : StorageCleanerService::targets(kind)) {
                if (target.key == c.target)
                    targets.push_back(target);
            }
        }
    }
    // Stops the test if a key is gone; otherwise the count below would be judged on fewer targets
    // than there are cases.
    ASSERT_EQ(targets.size(), 4u);

    // Nothing is moved, and each of the four targets, with its one path, counts in the second
    // number.
    EXPECT_EQ(StorageCleanerService::clean(targets), (RemovalCount {0, 4}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Reading through the link proves both that the link is still there and that its folder
        // has not moved.
        EXPECT_EQ(test::readFile(c.link / "canary.bin"), canary) << "the link still leads to the folder";
        EXPECT_EQ(test::readFile(c.folder / "canary.bin"), canary);
        EXPECT_EQ(test::readFile(c.folder / "inner/more.txt"), "more");
    }
    EXPECT_FALSE(fs::exists(user.trashedFiles())) << "nothing went to the Trash";
}

// The counterpart of the test above: there the target's own path is a link, here the target is a
// real folder and the links are entries in it.
TEST(StorageCleanerClean, AnEntryThatIsALinkGoesToTheTrashAsTheLinkItself)
{
    test::ScopedUserFolders user;
    const std::string canary = "a song of the user's";
    test::writeFile(user.home / "Music/song.flac", canary);
    fs::create_directory_symlink(user.home / "Music", user.caches / "linked-music");
    fs::create_symlink(user.home / "Music/song.flac", user.caches / "linked-song");
    test::writeFile(user.caches / "thumbnails/a.png", "a");

    const auto result = StorageCleanerService::clean({find(StorageCleanerService::targets(Kind::cache), "cache.user")});

    // Two links and the thumbnails folder. The song behind the links is not counted, and it stays
    // in place.
    EXPECT_EQ(result, (RemovalCount {3, 0}));
    EXPECT_TRUE(fs::is_empty(user.caches));
    EXPECT_TRUE(fs::is_symlink(user.trashedFiles() / "linked-music"));
    EXPECT_TRUE(fs::is_symlink(user.trashedFiles() / "linked-song"));
    EXPECT_EQ(test::readFile(user.home / "Music/song.flac"), canary);
}

TEST(StorageCleanerClean, LeavesTheDataRootAndTheTrashWhereverTheyLie)
{
    test::ScopedUserFolders user;
    // Puts the data root, and with the next line the Trash, inside the folder to be cleaned. Both
    // variables must stay set until clean() has run.
    test::ScopedEnvironmentVariable root("TESSRA_HOME", (user.caches / "Tessra").string());
    test::ScopedEnvironmentVariable data("XDG_DATA_HOME", (user.caches / "share").string());
    test::writeFile(user.caches / "Tessra/Config/installed-plugins.json", "{}");
    test::writeFile(user.caches / "share/Trash/files/old", "o");
    test::writeFile(user.caches / "junk", "j");

    const auto result = StorageCleanerService::clean({find(StorageCleanerService::targets(Kind::cache), "cache.user")});

    // Of the three entries only "junk" moves. "Tessra" and "share" are passed over without being
    // counted, and the Trash is not moved into itself.
    EXPECT_EQ(result, (RemovalCount {1, 0}));
    EXPECT_TRUE(fs::exists(user.caches / "Tessra/Config/installed-plugins.json"));
    EXPECT_TRUE(fs::exists(user.caches / "share/Trash/files/junk"));
}

TEST(StorageCleanerLargeFiles, FindsTheLargestFilesWithoutFollowingLinksOrEnteringPackages)
{
    test::TemporaryDirectory folder;
    const fs::path downloads = folder / "Downloads";
    const fs::path music = folder / "Music";
    // resize_file needs an existing file, hence the empty write first. It sets the length without
    // writing that many bytes, so the expected sizes are file lengths, not space used on disk.
    const auto sized = [](const fs::path& path, std::uintmax_t bytes) {
        test::writeFile(path, "");
        fs::resize_file(path, bytes);
    };
    sized(downloads / "movie.mkv", 5000);
    sized(downloads / "deep/er/disk.iso", 9000);
    // One byte below the minimum of 1000 used in the search.
    sized(downloads / "small.txt", 999);
    // This file and the two inside packages are larger than the biggest expected one, so entering
    // or listing any of them would change the top of the result.
    sized(downloads / ".hidden.bin", 9999);
    sized(downloads / "Tool.app/Contents/big.dat", 9999);
    sized(downloads / "Library.photoslibrary/master.heic", 9999);
    sized(music / "b.flac", 5000);
    sized(music / "a.flac", 5000);
    sized(folder / "elsewhere/huge.bin", 99999);
    fs::create_symlink(folder / "elsewhere/huge.bin", downloads / "huge-link.bin");
    fs::create_symlink(folder / "elsewhere", music / "linked-folder");
    fs::create_directories(downloads / "unreadable-looking");

    // The absent folder must be skipped without an error, and "Downloads/." names the first root
    // again, yet its files may appear once only.
    const std::vector<fs::path> roots {downloads, music, folder / "absent", downloads / "."};
    const auto found = StorageCleanerService::largeFiles(1000, 10, roots);
    // Largest first. Among the three files of 5000 bytes, movie.mkv precedes a.flac, so a tie is
    // not settled by file name alone; a.flac precedes b.flac although it is made later.
    const std::vector<LargeFile> expected {
        {"disk.iso", (downloads / "deep/er/disk.iso").string(), 9000},
        {"movie.mkv", (downloads / "movie.mkv").string(), 5000},
        {"a.flac", (music / "a.flac").string(), 5000},
        {"b.flac", (music / "b.flac").string(), 5000},
    };
    EXPECT_EQ(found, expected);
    // The limit cuts the sorted list, so 2 keeps the two largest and 0 gives an empty list.
    EXPECT_EQ(StorageCleanerService::largeFiles(1000, 2, roots),
              (std::vector<LargeFile> {expected[0], expected[1]}));
    EXPECT_TRUE(StorageCleanerService::largeFiles(1000, 0, roots).empty());
}

TEST(StorageCleanerLargeFiles, SearchesTheUsersFoldersByTheirXdgNames)
{
    test::ScopedUserFolders user;
    // The desktop is renamed, the download folder is home itself and drops out, and music lies
    // outside home and is accepted. Documents and Videos have no line and come from the default
    // names.
    test::writeFile(user.preferences / "user-dirs.dirs",
                    "# written by xdg-user-dirs-update\n"
                    "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
                    "XDG_DOWNLOAD_DIR=\"$HOME/\"\n"
                    "XDG_MUSIC_DIR=\"/srv/music\"\n");
    fs::create_directories(user.home);
    const auto roots = StorageCleanerService::largeFileRoots();
    EXPECT_EQ(roots, (std::vector<fs::path> {user.home / "桌面", user.home / "Documents", user.home / "Videos",
                                             "/srv/music", user.caches, "/Applications"}))
        << "a folder set to home itself is none";
}

TEST(StorageCleanerTrash, EmptiesTheTrashThroughTheFindersScript)
{
    test::ScopedUserFolders user;
    const fs::path trash = user.data / "Trash";
    test::writeFile(trash / "files/go/pkg/mod/cache/lock", "l");
    test::writeFile(trash / "info/go.trashinfo", "[Trash Info]\n");
    // Without write permission on a folder, an ordinary user cannot delete its entries, so
    // emptying has to restore that permission before it removes them.
    for (const fs::path& readOnly : {trash / "files/go/pkg/mod/cache", trash / "files/go/pkg/mod", trash / "files/go"})
        fs::permissions(readOnly, fs::perms(0555));

    StorageCleanerService::emptyTrash();
    // is_empty throws on a missing path, so these two lines also require that the "files" and
    // "info" folders themselves remain.
    EXPECT_TRUE(fs::is_empty(trash / "files"));
    EXPECT_TRUE(fs::is_empty(trash / "info"));
}

TEST(StorageCleanerTrash, AFailureCarriesTheStatusAndTheToolsMessage)
{
    // The first tool explains itself on stderr, and its text becomes the message without the final
    // newline. The second is silent, so a fixed text is used; the code is the exit status in both.
    const struct {
        const char* script;
        int code;
        const char* message;
    } cases[] = {
        {"echo '无法清空废纸篓：/x: Permission denied' >&2\nexit 1\n", 1, "无法清空废纸篓：/x: Permission denied"},
        {"exit 3\n", 3, "清空废纸篓失败"},
    };
    for (const auto& c : cases) {
        test::TemporaryDirectory tools;
        test::writeFile(tools / "osascript", std::string("#!/bin/sh\n") + c.script);
        fs::permissions(tools / "osascript", fs::perms(0755));
        try {
            StorageCleanerService::emptyTrash(ToolRunner(ToolPaths(tools.path())));
            // Without this, a call that returns normally would pass the case, as the checks sit in
            // the handler.
            ADD_FAILURE() << "no error";
        } catch (const StorageCleanerError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(StorageCleanerError::domain, "Tessra.StorageCleaner");
        }
    }
    test::TemporaryDirectory empty;
    // With no tool to run, the error is a filesystem_error and not a StorageCleanerError. Building
    // the runner is part of the checked statement, so the throw may come from there too.
    EXPECT_THROW(StorageCleanerService::emptyTrash(ToolRunner(ToolPaths(empty.path()))), fs::filesystem_error);
}

TEST(StorageCleanerTrash, ALargeFileGoesToTheTrashAndCanBeShown)
{
    test::ScopedUserFolders user;
    test::ScopedRecordingWorkspace workspace;
    test::writeFile(user.home / "Videos/film.mkv", "film");
    const LargeFile file {"film.mkv", (user.home / "Videos/film.mkv").string(), 4};

    // Comes before trash(), while the file is still at its path. The recording workspace notes the
    // request, so the test can read it back.
    StorageCleanerService::reveal(file);
    EXPECT_EQ(workspace.workspace->revealed(), (std::vector<fs::path> {file.path}));
    StorageCleanerService::trash(file);
    EXPECT_EQ(test::readFile(user.trashedFiles() / "film.mkv"), "film");
    // The file has already moved, so a second attempt must report the missing path instead of
    // passing silently.
    EXPECT_THROW(StorageCleanerService::trash(file), fs::filesystem_error);
    StorageCleanerService::openStorageSettings();
    EXPECT_EQ(workspace.workspace->opened(),
              (std::vector<std::string> {"x-apple.systempreferences:com.apple.preferences.storage"}));
}

} // namespace
} // namespace tessra
