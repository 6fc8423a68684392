/*
 * Checks how MultiAppService lays out application versions on disk: copying a bundle, pointing the
 * Current link at a version, and listing and pruning the Versions folder. Modification times tie
 * these together, since versions are ordered by them and a copy therefore has to preserve them.
 * The helpers build trees with fixed dates and turn a tree into a comparable map, so a copy can be
 * checked against its source in one comparison. Pruning also reads Current, because the version in
 * use has to survive.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "tests/TessraBuiltins/MultiAppIdentity/IdentityFixtures.h"
#include "tests/TessraBuiltins/MultiAppService/ServiceFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// Sets an entry's modification (and access) time, a link's own included.
void setTime(const fs::path& path, std::time_t seconds, long nanoseconds = 0)
{
    // utimensat takes the access time first and the modification time second; both get the same
    // value.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    // AT_SYMLINK_NOFOLLOW dates the link rather than its target. A failed ASSERT returns from this
    // helper only, so the calling test goes on, though it is marked as failed.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

/// Kind, mode, modification time and content (or link text) of every entry below `folder`.
std::map<std::string, std::string> described(const fs::path& folder)
{
    // Keys are paths relative to the folder, so trees in different places compare equal when their
    // contents match.
    std::map<std::string, std::string> entries;
    // The walk leaves out the folder itself and doesn't descend through links to directories. A
    // test that cares about the top folder's own time has to check it separately.
    for (auto walk = fs::recursive_directory_iterator(folder); walk != fs::recursive_directory_iterator(); ++walk) {
        struct stat status {};
        ::lstat(walk->path().c_str(), &status);
        std::string text = std::to_string(status.st_mode) + " " + std::to_string(status.st_mtim.tv_sec) + "."
                         + std::to_string(status.st_mtim.tv_nsec) + " ";
        if (S_ISLNK(status.st_mode))
            text += fs::read_symlink(walk->path()).string();
        else if (S_ISREG(status.st_mode))
            text += readFile(walk->path());
        entries[walk->path().lexically_relative(folder).string()] = text;
    }
    return entries;
}

/// A bundle with a script, a private file, a link and a nested folder, all dated in the past.
fs::path makeDatedBundle(const fs::path& folder)
{
    const fs::path bundle = makeScriptApplication(folder, "Foo.app", "com.example.foo", "Foo");
    writeFile(bundle / "Contents/Resources/secret", "private");
    fs::permissions(bundle / "Contents/Resources/secret", fs::perms(0600));
    fs::create_symlink("secret", bundle / "Contents/Resources/current");
    fs::create_directories(bundle / "Contents/Resources/Empty");
    // Dates are set once every entry exists, because creating an entry updates its parent folder's
    // modification time. Each entry gets its own hour, from 1,600,003,600 to 1,600,028,800, plus
    // odd nanoseconds, so a mixed-up or truncated time shows in the comparison.
    std::time_t when = 1'600'000'000;
    for (const char* entry : {"Contents/Info.plist", "Contents/MacOS/run", "Contents/MacOS", "Contents/Resources/secret",
                              "Contents/Resources/current", "Contents/Resources/Empty", "Contents/Resources", "Contents"})
        setTime(bundle / entry, when += 3600, 123456789);
    setTime(bundle, when + 3600);
    return bundle;
}

TEST(MultiAppCopy, DittoKeepsModesLinksAndTimes)
{
    TemporaryDirectory folder;
    const MultiAppService service(folder / "data");
    const fs::path source = makeDatedBundle(folder / "source");
    // Plants a file the source doesn't have. The comparison below then holds only if the copy
    // replaces the destination instead of merging into it.
    writeFile(folder / "Versions/1.0/Foo.app/old", "an older copy");

    service.copyApplication(source, folder / "Versions/1.0/Foo.app");
    EXPECT_EQ(described(folder / "Versions/1.0/Foo.app"), described(source));
    // The bundle folder's own time isn't part of described, so it is compared here, in whole
    // seconds.
    struct stat top {};
    ASSERT_EQ(::lstat((folder / "Versions/1.0/Foo.app").c_str(), &top), 0);
    struct stat original {};
    ASSERT_EQ(::lstat(source.c_str(), &original), 0);
    EXPECT_EQ(top.st_mtim.tv_sec, original.st_mtim.tv_sec);
}

TEST(MultiAppCopy, AFailedOrMissingDittoLeavesTheFallbackACleanDestination)
{
    TemporaryDirectory folder;
    const fs::path source = makeDatedBundle(folder / "source");
    // The first script writes partial.txt into the destination, its second argument, and then
    // fails.
    const struct {
        const char* name;
        std::string ditto;
    } cases[] = {
        {"half way", "mkdir -p \"$2/Contents/MacOS\"\necho partial > \"$2/Contents/partial.txt\"\nexit 1\n"},
        {"missing", ""},
    };
    for (const auto& c : cases) {
        const MultiAppService service(folder / c.name / "data", MultiAppService::Functions::standard(),
                                      toolsWith(folder / c.name / "tools", {{"ditto", c.ditto}}));
        const fs::path destination = folder / c.name / "Versions/1.0/Foo.app";
        service.copyApplication(source, destination);
        // A leftover partial.txt would show up as an extra entry, so the destination has to be
        // cleared before the fallback runs. The fallback also has to keep modes, links and
        // nanosecond times by itself.
        EXPECT_EQ(described(destination), described(source)) << c.name;
    }
}

TEST(MultiAppCopy, ASourceThatCannotBeCopiedThrowsAndLeavesNothing)
{
    TemporaryDirectory folder;
    const MultiAppService service(folder / "data", MultiAppService::Functions::standard(),
                                  toolsWith(folder / "tools", {{"ditto", "exit 1\n"}}));
    // The tool fails first, then the fallback finds no source, and its error is what reaches the
    // caller.
    EXPECT_THROW(service.copyApplication(folder / "missing.app", folder / "copy/Foo.app"), fs::filesystem_error);
    // symlink_status doesn't follow links, so even a dangling link at the destination would count
    // as something left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "copy/Foo.app")));
}

TEST(MultiAppCurrentLink, ReadsWhereCurrentPoints)
{
    TemporaryDirectory folder;
    EXPECT_EQ(MultiAppService::currentVersionDirectory(folder.path()), std::nullopt);
    // A relative target is resolved against the folder holding the link, not the working
    // directory.
    fs::create_symlink("Versions/1.0-1", folder / "Current");
    EXPECT_EQ(MultiAppService::currentVersionDirectory(folder.path()), folder / "Versions/1.0-1");
    fs::remove(folder / "Current");
    // An absolute target is returned as it is apart from folding "..", and it doesn't have to
    // exist.
    fs::create_symlink("/elsewhere/../abs/2.0", folder / "Current");
    EXPECT_EQ(MultiAppService::currentVersionDirectory(folder.path()), fs::path("/abs/2.0"));
    fs::remove(folder / "Current");
    // A real folder named Current isn't a link, so it gives no version, just like a missing entry.
    fs::create_directory(folder / "Current");
    EXPECT_EQ(MultiAppService::currentVersionDirectory(folder.path()), std::nullopt);
}

TEST(MultiAppCurrentLink, SwitchesWhateverStoodThereAndLeavesNoTemporaryEntry)
{
    // Each before function prepares what stands at Current, and in one case at the temporary
    // names, when the switch begins.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> before;
    } cases[] = {
        {"first switch", [](const fs::path&) {}},
        {"same target", [](const fs::path& dir) { fs::create_symlink(dir / "Versions/2.0", dir / "Current"); }},
        {"dangling link", [](const fs::path& dir) { fs::create_symlink(dir / "Versions/gone", dir / "Current"); }},
        {"interrupted switch", [](const fs::path& dir) {
             // Both temporary names are occupied, one by a file and one by a folder with content,
             // which a plain non-recursive remove couldn't delete.
             writeFile(dir / ".Current.new", "left over");
             fs::create_directories(dir / ".Current.old/inside");
             fs::create_symlink(dir / "Versions/1.0", dir / "Current");
         }},
        {"a real folder", [](const fs::path& dir) { writeFile(dir / "Current/file", "not a link"); }},
    };
    for (const auto& c : cases) {
        TemporaryDirectory instance;
        fs::create_directories(instance / "Versions/1.0");
        fs::create_directories(instance / "Versions/2.0");
        c.before(instance.path());
        MultiAppService::switchCurrent(instance / "Versions/2.0", instance.path());
        EXPECT_EQ(fs::read_symlink(instance / "Current"), instance / "Versions/2.0") << c.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(instance / ".Current.new"))) << c.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(instance / ".Current.old"))) << c.name;
        // In the interrupted case Current points at 1.0, so clearing the old entry must remove the
        // link and not the folder behind it.
        EXPECT_TRUE(fs::is_directory(instance / "Versions/1.0")) << c.name;
    }
}

TEST(MultiAppCurrentLink, AReaderNeverFindsCurrentMissingWhileItSwitches)
{
    TemporaryDirectory instance;
    const fs::path first = instance / "Versions/1.0";
    const fs::path second = instance / "Versions/2.0";
    fs::create_directories(first);
    fs::create_directories(second);
    // Current exists before the reader starts, so any failed read later on is a real gap and not
    // the initial state.
    MultiAppService::switchCurrent(first, instance.path());

    std::atomic<bool> done = false;
    std::atomic<int> reads = 0;
    std::atomic<int> faults = 0;
    std::thread reader([&] {
        // The second condition guarantees at least one read even if all the switches finish before
        // the thread gets going; otherwise zero faults would prove nothing.
        while (!done || reads == 0) {
            char text[4096];
            // readlink adds no terminating null, so the string is built from the returned length.
            // A failure gives -1 and becomes an empty string, which matches neither target and
            // counts as a fault.
            const auto length = ::readlink((instance / "Current").c_str(), text, sizeof text);
            const std::string target = length < 0 ? std::string() : std::string(text, static_cast<std::size_t>(length));
            if (target != first.string() && target != second.string())
                ++faults;
            ++reads;
        }
    });
    // Even rounds switch to second and odd rounds to first. The last round is 299, so the link
    // ends on first, as checked after the join.
    for (int round = 0; round < 300; ++round)
        MultiAppService::switchCurrent(round % 2 == 0 ? second : first, instance.path());
    done = true;
    reader.join();
    EXPECT_EQ(faults, 0) << "of " << reads << " reads";
    EXPECT_EQ(fs::read_symlink(instance / "Current"), first);
}

MultiAppInstance instanceIn(const fs::path& directory)
{
    return instanceRecord("Foo", 0, directory);
}

/// `Versions/<name>` folders dated one hour apart, the first the oldest.
void makeVersions(const fs::path& instance, const std::vector<std::string>& oldestFirst)
{
    std::time_t when = 1'700'000'000;
    for (const auto& name : oldestFirst) {
        writeFile(instance / "Versions" / name / "Foo.app/Contents/Info.plist", name);
        // Dated after the file is written, because creating Foo.app inside the folder would reset
        // its modification time to now.
        setTime(instance / "Versions" / name, when += 3600);
    }
}

std::vector<std::string> listed(const fs::path& instance)
{
    std::vector<std::string> names;
    for (const auto& folder : MultiAppService::versionDirectories(instanceIn(instance)))
        names.push_back(folder.filename().string());
    return names;
}

TEST(MultiAppVersionFolders, ListsRealFoldersNewestFirst)
{
    TemporaryDirectory instance;
    EXPECT_TRUE(listed(instance.path()).empty());
    // With no Versions folder yet, pruning has to return quietly, just as listing gives nothing.
    MultiAppService::pruneVersions(instanceIn(instance.path()), 2);

    // The dates deliberately disagree with the names: 2.0 is newest, then 3.0, then 1.0. Sorting
    // by name or version number would put 3.0 first and fail.
    makeVersions(instance.path(), {"1.0", "3.0", "2.0"});
    // A plain file, a hidden folder and a link to a folder must all stay out of the list.
    writeFile(instance / "Versions/notes.txt", "notes");
    fs::create_directories(instance / "Versions/.cache");
    fs::create_directory_symlink(instance / "Versions/1.0", instance / "Versions/linked");
    EXPECT_EQ(listed(instance.path()), (std::vector<std::string>{"2.0", "3.0", "1.0"}));

    // A copy of the folders (a backup brought back) keeps that order.
    TemporaryDirectory restored;
    const MultiAppService service(restored / "data");
    service.copyApplication(instance / "Versions", restored / "instance/Versions");
    EXPECT_EQ(listed(restored / "instance"), (std::vector<std::string>{"2.0", "3.0", "1.0"}));
}

TEST(MultiAppVersionFolders, PruningKeepsTheNewestAndTheOneInUse)
{
    // Keep values below 2 act as 2, so 0, 1 and 2 all leave 4 and 3. The version in use comes on
    // top of the count: keeping 3 of 5 with Current on 1 leaves 5, 4, 3 and 1, and only 2 is
    // deleted.
    const struct {
        const char* name;
        int keep;
        std::vector<std::string> folders;
        std::optional<std::string> current;
        std::vector<std::string> left;
    } cases[] = {
        {"keep 0", 0, {"1", "2", "3", "4"}, "4", {"4", "3"}},
        {"keep 1", 1, {"1", "2", "3", "4"}, "4", {"4", "3"}},
        {"keep 2", 2, {"1", "2", "3", "4"}, "4", {"4", "3"}},
        {"current oldest", 3, {"1", "2", "3", "4", "5"}, "1", {"5", "4", "3", "1"}},
        {"no current", 3, {"1", "2", "3", "4", "5"}, std::nullopt, {"5", "4", "3"}},
    };
    for (const auto& c : cases) {
        TemporaryDirectory instance;
        makeVersions(instance.path(), c.folders);
        writeFile(instance / "Versions/notes.txt", "kept");
        fs::create_directories(instance / "Versions/.cache");
        if (c.current)
            fs::create_symlink("Versions/" + *c.current, instance / "Current");
        MultiAppService::pruneVersions(instanceIn(instance.path()), c.keep);
        EXPECT_EQ(listed(instance.path()), c.left) << c.name;
        // Entries that aren't listed as versions are not pruned either, however old they are.
        EXPECT_TRUE(fs::exists(instance / "Versions/notes.txt")) << c.name;
        EXPECT_TRUE(fs::exists(instance / "Versions/.cache")) << c.name;
    }
}

} // namespace
} // namespace tessra::test
