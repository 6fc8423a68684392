/*
 * Checks AppManagerService on real files: bundles are written to temporary folders, then scanned,
 * sized, revealed and moved to the Trash together with their leftovers. The scan tests build
 * bundles with makeApp() and compare what comes back. The leftover tests mostly skip the scan:
 * application() makes a record by hand and touched() creates the folders that dataDirectories()
 * may find. The Trash test joins both halves, since the record its scan returns is reused after
 * the bundle has gone.
 */
#include "TessraBuiltins/AppManager/AppManagerService.h"

#include "tests/Support/RecordingWorkspace.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <map>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// `folder/<relative>` as an application bundle whose Info.plist holds `keys`.
fs::path makeApp(const fs::path& folder, const std::string& relative, const std::map<std::string, std::string>& keys = {})
{
    // The plist is put together as plain text without escaping, so keys and values must not hold
    // characters such as & or <. Without `keys` the dictionary stays empty, which is how
    // NoIdentifier.app is made.
    const fs::path bundle = folder / relative;
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : keys)
        plist += "<key>" + key + "</key><string>" + value + "</string>";
    test::writeFile(bundle / "Contents/Info.plist", plist + "</dict></plist>\n");
    return bundle;
}

// Keeps the scan's order, so comparing the result checks the sorting as well as the contents.
std::vector<std::string> names(const std::vector<ManagedApplication>& applications)
{
    std::vector<std::string> result;
    for (const auto& application : applications)
        result.push_back(application.name);
    return result;
}

TEST(AppManagerScan, FindsBundlesOncePerIdentifierInNameOrder)
{
    test::TemporaryDirectory root;
    const fs::path first = root / "Applications";
    const fs::path second = root / "User Applications";
    makeApp(first, "Zeta.app", {{"CFBundleIdentifier", "com.example.zeta"}, {"CFBundleShortVersionString", "2.1"},
                                {"CFBundleName", "Zeta"}});
    makeApp(first, "Item 10.app", {{"CFBundleIdentifier", "com.example.ten"}});
    makeApp(first, "Tools/Item 9.app", {{"CFBundleIdentifier", "com.example.nine"}});
    // Marks the depth limit: three folders between the root and the bundle are still searched,
    // while the four above TooDeep.app are not.
    makeApp(first, "a/b/c/Deep.app", {{"CFBundleIdentifier", "com.example.deep"}});
    makeApp(first, "a/b/c/d/TooDeep.app", {{"CFBundleIdentifier", "com.example.toodeep"}});
    makeApp(first, ".hidden/Hidden.app", {{"CFBundleIdentifier", "com.example.hidden"}});
    // A bundle is not searched for further bundles, so Outer is listed and Inner is not.
    makeApp(first, "Outer.app/Contents/Helpers/Inner.app", {{"CFBundleIdentifier", "com.example.inner"}});
    // The display name wins over CFBundleName and loses its ending: "Shown.app" is listed as
    // "Shown".
    makeApp(first, "Named.app", {{"CFBundleIdentifier", "com.example.named"}, {"CFBundleDisplayName", "Shown.app"},
                                 {"CFBundleName", "Ignored"}});
    // Has neither name nor identifier, so it is listed under its file name with an empty
    // identifier.
    makeApp(first, "NoIdentifier.app");
    // Shares its identifier with Zeta.app under another name, so it is the identifier that makes
    // it a duplicate.
    makeApp(second, "Zeta Copy.app", {{"CFBundleIdentifier", "com.example.zeta"}, {"CFBundleName", "Zeta Copy"}});
    makeApp(root / "elsewhere", "Linked.app", {{"CFBundleIdentifier", "com.example.linked"}});
    fs::create_symlink(root / "elsewhere", second / "Shelf");
    // Again.app links to a link that the next line creates, and both end at the first folder's
    // NoIdentifier.app. That bundle has no identifier to compare, yet it must be listed once, so
    // duplicates are also recognised by where links lead.
    fs::create_symlink(second / "NoIdentifier.app", second / "Again.app");
    fs::create_symlink(first / "NoIdentifier.app", second / "NoIdentifier.app");
    const fs::path single = makeApp(root.path(), "Single.app", {{"CFBundleIdentifier", "com.example.single"}});

    // A root that does not exist is passed over without an error, and a root that is itself a
    // bundle is listed.
    const auto found = AppManagerService::scan({first, second, root / "missing", single});

    // Numbers inside names sort by value: Item 9 comes before Item 10, where plain text order
    // would put 10 first.
    EXPECT_EQ(names(found), (std::vector<std::string> {"Deep", "Item 9", "Item 10", "Linked", "NoIdentifier", "Outer",
                                                         "Shown", "Single", "Zeta"}));
    const auto zeta = std::find_if(found.begin(), found.end(), [](const auto& a) { return a.name == "Zeta"; });
    ASSERT_NE(zeta, found.end());
    EXPECT_EQ(zeta->path, (first / "Zeta.app").string()) << "the first folder's copy wins";
    EXPECT_EQ(zeta->version, "2.1");
    EXPECT_EQ(zeta->bundleIdentifier, "com.example.zeta");
    EXPECT_FALSE(zeta->isSystem);
    ASSERT_TRUE(zeta->lastModified);
    // Both times are reduced to whole seconds, so a finer difference between the two clocks'
    // conversions does not matter.
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*zeta->lastModified),
              std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(fs::last_write_time(first / "Zeta.app"))));
    const auto linked = std::find_if(found.begin(), found.end(), [](const auto& a) { return a.name == "Linked"; });
    ASSERT_NE(linked, found.end());
    EXPECT_EQ(linked->path, (second / "Shelf/Linked.app").string()) << "found through the link, listed where found";
    const auto anonymous = std::find_if(found.begin(), found.end(), [](const auto& a) { return a.name == "NoIdentifier"; });
    ASSERT_NE(anonymous, found.end());
    EXPECT_EQ(anonymous->bundleIdentifier, "");
}

TEST(AppManagerScan, SizesComeFromTheDiskUsageTool)
{
    test::TemporaryDirectory root;
    const fs::path bundle = makeApp(root.path(), "Big.app");
    test::writeFile(bundle / "Contents/Resources/data.bin", std::string(200 * 1024, 'x'));
    const auto found = AppManagerService::scan({root.path()});
    ASSERT_EQ(found.size(), 1u);

    const std::int64_t size = AppManagerService::size(found.front());
    // Only a lower bound of 204800 bytes can be given, because the plist and the folders may take
    // space too. The result is in bytes but counted in whole KiB, hence the check for a remainder
    // of 0.
    EXPECT_GE(size, 200 * 1024);
    EXPECT_EQ(size % 1024, 0);

    // Only the path changes, so the 0 shows that a missing bundle gives an empty size instead of
    // an exception.
    ManagedApplication gone = found.front();
    gone.path = (root / "Gone.app").string();
    EXPECT_EQ(AppManagerService::size(gone), 0);
}

// Takes the identifier first, although the record itself starts with the name. The path is only
// text here: no bundle is created for it.
ManagedApplication application(const std::string& identifier, const std::string& name = "Example")
{
    return {name, identifier, "1.0", "/Applications/" + name + ".app", std::nullopt, false};
}

// Returns its argument unchanged and accepts folders that exist already, so a test can call it
// again with a longer list.
std::vector<fs::path> touched(const std::vector<fs::path>& locations)
{
    for (const fs::path& location : locations)
        fs::create_directories(location);
    return locations;
}

TEST(AppManagerDataDirectories, ListsTheLeftoversThatExistInTheirOrder)
{
    test::ScopedUserFolders user;
    const std::string id = "com.example.app";
    const fs::path library = user.home / "Library";
    // The order is part of the check, as the results are compared as vectors. touched() makes a
    // folder even of the ".plist" entry, so being there is enough to be listed, whatever the type.
    const std::vector<fs::path> all = {
        user.data / id,
        user.data / "Example",
        user.caches / id,
        user.preferences / (id + ".plist"),
        library / "Saved Application State" / (id + ".savedState"),
        library / "Containers" / id,
        library / "Group Containers" / id,
        library / "HTTPStorages" / id,
    };
    EXPECT_TRUE(AppManagerService::dataDirectories(application(id)).empty());
    touched({all[2], all[5]});
    EXPECT_EQ(AppManagerService::dataDirectories(application(id)), (std::vector<fs::path> {all[2], all[5]}));
    touched(all);
    EXPECT_EQ(AppManagerService::dataDirectories(application(id)), all);
}

TEST(AppManagerDataDirectories, HostileOrReservedComponentsGiveNoLocation)
{
    test::ScopedUserFolders user;
    // The reserved folders exist here, so when one is absent from a result it was refused and not
    // merely missing.
    touched({user.data / "Example", user.data / "evil", user.caches / "evil", user.data / "Trash/files",
             user.data / "applications", user.data / "icons", user.data / "Tessra", user.data / "keyrings"});
    // Identifier and name are judged separately: "../evil" is dropped while the folder of
    // "Example" is still found, and a name of ".." leaves both "evil" folders. The NUL row must
    // pass the length 6, or the string would stop at "evil", an acceptable identifier.
    const struct {
        const char* what;
        ManagedApplication application;
        std::vector<fs::path> expected;
    } cases[] = {
        {"an empty bundle identifier", application("", "Example"), {}},
        {"an identifier that climbs", application("../evil"), {user.data / "Example"}},
        {"an absolute identifier", application("/etc"), {user.data / "Example"}},
        {"an identifier holding a slash", application("com/evil"), {user.data / "Example"}},
        {"an identifier holding a backslash", application("com\\evil"), {user.data / "Example"}},
        {"an identifier of one dot", application("."), {user.data / "Example"}},
        {"an identifier of two dots", application(".."), {user.data / "Example"}},
        {"an identifier with a control character", application("com.\tevil"), {user.data / "Example"}},
        {"an identifier holding a NUL", application(std::string("evil\0x", 6)), {user.data / "Example"}},
        {"a name that climbs", application("evil", ".."), {user.data / "evil", user.caches / "evil"}},
        {"a name holding a slash", application("evil", "a/b"), {user.data / "evil", user.caches / "evil"}},
        {"the Trash as the name", application("evil", "Trash"), {user.data / "evil", user.caches / "evil"}},
        {"the desktop's own folders", application("icons", "applications"), {}},
        {"the data root's folder", application("Tessra", "keyrings"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppManagerService::dataDirectories(c.application), c.expected) << c.what;
}

TEST(AppManagerDataDirectories, NeverTheDataRootTheTrashOrWhatHoldsThem)
{
    test::ScopedUserFolders user;
    // This folder contains the data root without being it; moving it away would take the data root
    // along.
    const fs::path holder = user.data / "com.example.holder";
    test::ScopedEnvironmentVariable root("TESSRA_HOME", (holder / "inner").string());
    touched({holder / "inner", user.caches / "com.example.holder", user.caches / "com.example.linked",
             user.data / "Trash/files"});
    fs::create_symlink(user.data / "Trash/files", user.data / "com.example.linked");

    EXPECT_EQ(AppManagerService::dataDirectories(application("com.example.holder")),
              (std::vector<fs::path> {user.caches / "com.example.holder"}));
    EXPECT_EQ(AppManagerService::dataDirectories(application("com.example.linked")),
              (std::vector<fs::path> {user.caches / "com.example.linked"}))
        << "a location that links into the Trash";
    // The same identifier now gives the opposite folder, because the data root has moved into the
    // caches. The variable is thus read again at each call.
    test::ScopedEnvironmentVariable inCaches("TESSRA_HOME", (user.caches / "com.example.holder").string());
    EXPECT_EQ(AppManagerService::dataDirectories(application("com.example.holder")),
              (std::vector<fs::path> {holder}));
}

TEST(AppManagerTrash, MovesTheBundleAndItsLeftoversToTheTrashCountingFailures)
{
    test::ScopedUserFolders user;
    const fs::path bundle = makeApp(user.home / "Applications", "Example.app", {{"CFBundleIdentifier", "com.example.app"}});
    const auto found = AppManagerService::scan({user.home / "Applications"});
    ASSERT_EQ(found.size(), 1u);
    touched({user.data / "com.example.app", user.caches / "com.example.app"});
    test::writeFile(user.preferences / "com.example.app.plist", "prefs");

    AppManagerService::trash(found.front());
    EXPECT_FALSE(fs::exists(bundle));
    EXPECT_TRUE(fs::exists(user.trashedFiles() / "Example.app/Contents/Info.plist"));
    EXPECT_THROW(AppManagerService::trash(found.front()), fs::filesystem_error) << "already gone";

    // Works from the identifier and name, so it succeeds although the bundle is gone. The three
    // are the data folder, the caches folder and the plist; no folder called "Example" exists to
    // be counted.
    EXPECT_EQ(AppManagerService::cleanData(found.front()), (RemovalCount {3, 0}));
    EXPECT_EQ(test::readFile(user.trashedFiles() / "com.example.app.plist"), "prefs");
    // The data folder took the plain name first. The number goes before the last ending, so
    // "com.example.app" becomes "com.example.2.app".
    EXPECT_TRUE(fs::exists(user.trashedFiles() / "com.example.2.app")) << "the caches folder of the same name";
    EXPECT_TRUE(AppManagerService::dataDirectories(found.front()).empty());
    EXPECT_EQ(AppManagerService::cleanData(found.front()), (RemovalCount {0, 0}));

    // An identifier too long for the Trash's record of it cannot go there; the name's folder can.
    const std::string longIdentifier = "com." + std::string(246, 'a');
    // 4 + 246 gives 250 characters, which fits the usual limit of 255 for a file name, but the
    // Trash's ".trashinfo" ending makes it 260. Both identifier folders therefore fail and stay,
    // and the loop still goes on to "Long Name": one removed, two failed.
    touched({user.data / longIdentifier, user.caches / longIdentifier, user.data / "Long Name"});
    EXPECT_EQ(AppManagerService::cleanData(application(longIdentifier, "Long Name")), (RemovalCount {1, 2}));
    EXPECT_TRUE(fs::exists(user.data / longIdentifier));
    EXPECT_FALSE(fs::exists(user.data / "Long Name"));
}

TEST(AppManagerReveal, ShowsTheBundleInTheFileManager)
{
    // Has to be in place before reveal(), so that the request is recorded and can be read back.
    test::ScopedRecordingWorkspace workspace;
    AppManagerService::reveal(application("com.example.app"));
    EXPECT_EQ(workspace.workspace->revealed(), (std::vector<fs::path> {"/Applications/Example.app"}));
}

} // namespace
} // namespace tessra
