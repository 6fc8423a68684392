/*
 * Checks how applications described by desktop entries are listed, sized, opened and removed, next
 * to bundles. Tests on the fixture write entries into its user and system folders, scan, pick a
 * record with find() and pass it to the service. Entries must therefore be written before the
 * scan, and the scanned vector must outlive the pointers taken from it. Package data is compared
 * with dpkg-query's answer, and the last test uses no fixture but holds the scan against GIO's own
 * listing.
 */
#include "TessraBuiltins/AppManager/AppManagerError.h"
#include "TessraBuiltins/AppManager/AppManagerService.h"
#include "TessraBuiltins/AppManager/DebianPackages.h"

#include "Platform/ToolRunner.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/ManualMainQueue.h"

#include "tests/Support/DesktopEntryFixture.h"
#include "tests/Support/Eventually.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using Kind = ManagedApplication::Kind;

// Returns a pointer into `applications`, so the vector must stay alive and unchanged while it is
// used; null when nothing matches. Identifiers are given without ".desktop".
const ManagedApplication* find(const std::vector<ManagedApplication>& applications, const std::string& identifier)
{
    const auto found = std::find_if(applications.begin(), applications.end(),
                                    [&](const ManagedApplication& a) { return a.bundleIdentifier == identifier; });
    return found == applications.end() ? nullptr : &*found;
}

/// A program of the fixture's own, executable, that does nothing.
fs::path writeProgram(const fs::path& file)
{
    // fs::permissions replaces the whole mode by default, leaving 0700: the owner can run the file
    // that an entry's Exec names.
    test::writeFile(file, "#!/bin/sh\nexit 0\n");
    fs::permissions(file, fs::perms::owner_all);
    return file;
}

// GoogleTest builds a new fixture object for each test, so no entry written by one test shows up
// in another.
class DesktopEntryApplicationsTest : public testing::Test {
protected:
    test::DesktopEntryFixture desktop;

    fs::path user(const std::string& relative, std::string_view keys)
    {
        return test::DesktopEntryFixture::writeEntry(desktop.userApplications, relative, keys);
    }
    fs::path system(const std::string& relative, std::string_view keys)
    {
        return test::DesktopEntryFixture::writeEntry(desktop.systemApplications, relative, keys);
    }
};

TEST_F(DesktopEntryApplicationsTest, ScanListsEntriesAfterTheBundles)
{
    const fs::path bundle = desktop.user.home / "Applications/Zeta.app";
    test::writeFile(bundle / "Contents/Info.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                    "<string>com.example.zeta</string></dict></plist>");
    const fs::path mine = user("mine.desktop", "Name=Mine\nName[zh_CN]=Mine（我的）\nExec=true\n");
    const fs::path tool = system("org.example.Tool.desktop", "Name=Tool\nExec=true --flag\n");
    // The identifier comes from the path below the applications folder, with the separator turned
    // into a dash: "kde/nested.desktop" becomes "kde-nested".
    system("kde/nested.desktop", "Name=Alpha\nExec=true\n");
    // Belongs to no package, so its entry has no version and its size falls back to that of the
    // program file.
    const fs::path own = writeProgram(desktop.system / "bin/own-program");
    system("own.desktop", "Name=Own\nExec=" + own.string() + "\n");

    // Without system entries, only the bundle and the user's own entry remain of the five
    // applications set up above.
    const auto personal = AppManagerService::scan(false);
    ASSERT_EQ(personal.size(), 2u);
    EXPECT_EQ(personal[0].kind, Kind::bundle);
    EXPECT_EQ(personal[0].bundleIdentifier, "com.example.zeta");
    EXPECT_EQ(personal[1].kind, Kind::desktopEntry);
    EXPECT_EQ(personal[1].name, "Mine（我的）") << "named in the program's language";
    EXPECT_EQ(personal[1].bundleIdentifier, "mine");
    EXPECT_EQ(personal[1].path, mine.string());
    EXPECT_FALSE(personal[1].isSystem);
    ASSERT_TRUE(personal[1].lastModified);
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*personal[1].lastModified),
              std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(fs::last_write_time(mine))));

    const auto all = AppManagerService::scan(true);
    std::vector<std::string> order;
    for (const auto& application : all)
        order.push_back(application.name);
    // Zeta leads because bundles come before entries. The entries then sort by name among
    // themselves, with the user's Mine between system ones.
    EXPECT_EQ(order, (std::vector<std::string> {"Zeta", "Alpha", "Mine（我的）", "Own", "Tool"}));
    const ManagedApplication* nested = find(all, "kde-nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->isSystem);
    EXPECT_EQ(nested->kind, Kind::desktopEntry);

    const ManagedApplication* ownEntry = find(all, "own");
    ASSERT_NE(ownEntry, nullptr);
    EXPECT_EQ(ownEntry->version, "") << "no package holds the program";
    EXPECT_EQ(AppManagerService::size(*ownEntry), static_cast<std::int64_t>(fs::file_size(own)));

    const ManagedApplication* toolEntry = find(all, "org.example.Tool");
    ASSERT_NE(toolEntry, nullptr);
    EXPECT_EQ(toolEntry->path, tool.string());
    const auto packages = DebianPackages::owners({"/usr/bin/true"});
    // Skipping leaves the test here, so the checks that need no package database all come before
    // it.
    if (packages.empty())
        GTEST_SKIP() << "no package database on this machine";
    const auto& coreutils = packages.at("/usr/bin/true");
    EXPECT_EQ(toolEntry->version, coreutils.version);
    // dpkg reports Installed-Size in KiB while the service keeps bytes, hence the division: 2048
    // from dpkg corresponds to 2097152 here.
    const auto reference = ToolRunner().run("/usr/bin/dpkg-query", {"-W", "-f", "${Version} ${Installed-Size}",
                                                                   coreutils.package});
    EXPECT_EQ(reference.standardOutput,
              coreutils.version + " " + std::to_string(coreutils.installedBytes.value_or(0) / 1024));
    // The fallback of -1 makes a package without a known size fail, where 0 could pass for a real
    // answer.
    EXPECT_EQ(AppManagerService::size(*toolEntry), coreutils.installedBytes.value_or(-1));
}

TEST(DebianPackages, SearchOutputGivesEachPathItsFirstPackage)
{
    // Covers the line forms one by one. Diversion lines contain ": /bin/sh" too but name no owner;
    // of several packages the first counts; ":amd64" is cut off, so the path begins after a colon
    // and a space, not after the first colon. A line without that separator is ignored.
    const auto owners = DebianPackages::parseSearchOutput("diversion by dash from: /bin/sh\n"
                                                          "diversion by dash to: /bin/sh.distrib\n"
                                                          "dash: /bin/sh\n"
                                                          "libc-bin, libc6:amd64: /usr/bin/ldd\n"
                                                          "libfoo:amd64: /usr/lib/foo\n"
                                                          "garbage line\n");
    EXPECT_EQ(owners, (std::map<fs::path, std::string> {
                          {"/bin/sh", "dash"}, {"/usr/bin/ldd", "libc-bin"}, {"/usr/lib/foo", "libfoo"}}));
}

TEST_F(DesktopEntryApplicationsTest, OnlyTheUsersOwnEntryFileGoesToTheTrash)
{
    const fs::path mine = user("mine.desktop", "Name=Mine\nExec=true\n");
    // Shows that only the entry's file moves, not its folder or the other entries in it.
    const fs::path neighbour = user("neighbour.desktop", "Name=Neighbour\nExec=true\n");
    const fs::path theirs = system("theirs.desktop", "Name=Theirs\nExec=true\n");
    const auto all = AppManagerService::scan(true);
    const ManagedApplication* own = find(all, "mine");
    // From here on the name hides the fixture's system(), so all entries have to be written above.
    const ManagedApplication* system = find(all, "theirs");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(system, nullptr);

    AppManagerService::trash(*own);
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(desktop.user.trashedFiles() / "mine.desktop"));
    EXPECT_TRUE(fs::exists(neighbour));
    EXPECT_TRUE(fs::exists(desktop.userApplications));

    // Claims to be the user's own entry while its path is still the system's. The refusal shows
    // that the flag alone does not decide.
    ManagedApplication forged = *system;
    forged.isSystem = false;
    ManagedApplication climbing = *own;
    // Starts with the user's applications folder as text but climbs out of it, so comparing the
    // beginning of the unresolved path would accept it. relative_path() is needed because joining
    // an absolute path would discard everything before it.
    climbing.path = (desktop.userApplications / ".." / "../../.." / theirs.relative_path()).string();
    for (const ManagedApplication& refused : {*system, forged, climbing}) {
        // A plain EXPECT_THROW could not look at the kind and the texts. describe() is called
        // inside the handler because std::current_exception() is null outside it.
        try {
            AppManagerService::trash(refused);
            ADD_FAILURE() << refused.path << " was moved";
        } catch (const AppManagerError& error) {
            EXPECT_EQ(error.kind(), AppManagerError::Kind::installedByPackageManager);
            EXPECT_STREQ(error.what(), "此应用由系统软件包安装，请使用软件包管理器卸载。");
            EXPECT_EQ(describe(std::current_exception()), "此应用由系统软件包安装，请使用软件包管理器卸载。");
            EXPECT_STREQ(error.englishText(),
                         "This application was installed by the system's package manager; remove it with the package manager.");
        }
    }
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_FALSE(fs::exists(desktop.user.trashedFiles() / "theirs.desktop"));
}

TEST_F(DesktopEntryApplicationsTest, LeftoverDataIsTheFoldersOfItsIdAndProgramOnly)
{
    const fs::path program = writeProgram(desktop.system / "bin/tool-program");
    // The "%U" is a placeholder for the launcher and not part of the program. Leftovers are sought
    // under the identifier and under the program's file name, "tool-program".
    system("org.example.Tool.desktop", "Name=Tool\nExec=" + program.string() + " %U\n");
    // The X-Flatpak key is what leads to the folder below ".var/app". Tool has such a folder as
    // well, but its entry lacks the key, so the folder is not listed.
    system("org.example.Flat.desktop", "Name=Flat\nExec=true\nX-Flatpak=org.example.Flat\n");
    // Both the identifier "dconf" and the program "gtk-3.0" name configuration folders that many
    // programs share, so neither may count as this application's leftovers.
    system("dconf.desktop", "Name=Shared\nExec=" + writeProgram(desktop.system / "bin/gtk-3.0").string() + "\n");
    // Two-letter names such as "ab" and "xy" give no location, even though folders of those names
    // exist.
    system("ab.desktop", "Name=Short\nExec=" + writeProgram(desktop.system / "bin/xy").string() + "\n");
    // Hides the fixture's user() for the rest of the test; from here it means the user's folders.
    const auto& user = desktop.user;
    const fs::path elsewhere = desktop.system / "elsewhere";
    // Mixes true leftovers with near misses, among them a caches folder that carries the
    // ".desktop" ending.
    for (const fs::path& folder :
         {user.preferences / "org.example.Tool", user.data / "tool-program", user.caches / "tool-program",
          user.caches / "org.example.Tool.desktop", user.home / ".var/app/org.example.Flat",
          user.home / ".var/app/org.example.Tool", user.preferences / "dconf", user.preferences / "gtk-3.0",
          user.data / "ab", user.data / "xy", elsewhere})
        fs::create_directories(folder);
    // These two have the right name but the wrong type: a regular file and a link to a folder.
    // Only real folders count as leftovers of an entry.
    test::writeFile(user.data / "org.example.Tool", "a file, not a folder");
    fs::create_symlink(elsewhere, user.caches / "org.example.Tool");

    const auto all = AppManagerService::scan(true);
    const struct {
        const char* identifier;
        std::vector<fs::path> expected;
    } cases[] = {
        {"org.example.Tool", {user.preferences / "org.example.Tool", user.data / "tool-program", user.caches / "tool-program"}},
        {"org.example.Flat", {user.home / ".var/app/org.example.Flat"}},
        {"dconf", {}},
        {"ab", {}},
    };
    for (const auto& row : cases) {
        const ManagedApplication* application = find(all, row.identifier);
        ASSERT_NE(application, nullptr) << row.identifier;
        EXPECT_EQ(AppManagerService::dataDirectories(*application), row.expected) << row.identifier;
    }

    const ManagedApplication* tool = find(all, "org.example.Tool");
    const RemovalCount cleaned = AppManagerService::cleanData(*tool);
    // Exactly the three folders expected for Tool above. The entry's own file is not among them,
    // so the application stays installed.
    EXPECT_EQ(cleaned.removed, 3);
    EXPECT_EQ(cleaned.failed, 0);
    EXPECT_TRUE(AppManagerService::dataDirectories(*tool).empty());
    EXPECT_TRUE(fs::exists(elsewhere)) << "a link's target is never touched";
    EXPECT_TRUE(fs::exists(desktop.systemApplications / "org.example.Tool.desktop"));
}

TEST_F(DesktopEntryApplicationsTest, OpenStartsTheEntryAndReportsGiosMessage)
{
    // Runs callbacks only when drained, so the answer to open() cannot arrive until the test asks
    // for it. Each wait below therefore drains the queue before it looks at `messages`.
    const auto queue = std::make_shared<ManualMainQueue>();
    const auto previous = MainQueue::install(queue);
    const fs::path marker = desktop.system / "started";
    const fs::path program = desktop.system / "bin/starter";
    test::writeFile(program, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    user("starter.desktop", "Name=Starter\nExec=" + program.string() + "\n");
    user("terminal.desktop", "Name=Needs a terminal\nTerminal=true\nExec=" + program.string() + "\n");
    const auto all = AppManagerService::scan(false);
    std::vector<std::optional<std::string>> messages;
    const auto record = [&](std::optional<std::string> message) { messages.push_back(std::move(message)); };

    AppManagerService::open(*find(all, "starter"), record);
    ASSERT_TRUE(test::eventually([&] {
        queue->drain();
        return messages.size() == 1;
    }));
    // No message means that the start succeeded.
    EXPECT_EQ(messages[0], std::nullopt);
    // Waited for separately, because a successful start may be reported before the script has got
    // as far as touching the file.
    EXPECT_TRUE(test::eventually([&] { return fs::exists(marker); }));

    // Leaves only the fixture's own programs on the PATH, so no terminal can be found for the
    // second entry and its start must fail. This has to follow the wait for the marker, as the
    // starter script finds touch through the PATH too.
    test::ScopedEnvironmentVariable noTerminal {"PATH", (desktop.system / "bin").string()};
    AppManagerService::open(*find(all, "terminal"), record);
    ASSERT_TRUE(test::eventually([&] {
        queue->drain();
        return messages.size() == 2;
    }));
    ASSERT_TRUE(messages[1]);
    EXPECT_FALSE(messages[1]->empty());
    // Puts back the queue that was installed before, so later code does not post to one that
    // nobody drains.
    MainQueue::install(previous);
}

TEST(DesktopEntryApplicationsOnThisMachine, TheScanListsEveryEntryTheDesktopShows)
{
    // GIO's own listing, read once in this fresh process, is the reference.
    std::set<std::string> expected;
    // The caller owns both the list and its items, which is why both are released together below.
    // The identifiers belong to the items and are copied into the set before that.
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        GAppInfo* info = G_APP_INFO(item->data);
        const char* id = g_app_info_get_id(info);
        // An entry may lack an identifier, so that is tested first. The remaining conditions drop
        // entries hidden from menus and those without a Name key.
        if (id && g_app_info_should_show(info) && G_IS_DESKTOP_APP_INFO(info) &&
            g_desktop_app_info_has_key(G_DESKTOP_APP_INFO(info), "Name"))
            expected.insert(id);
    }
    g_list_free_full(all, g_object_unref);

    std::set<std::string> listed;
    // Bundles are left out because GIO does not know them. The ending is added back since GIO's
    // identifiers keep it: "mine" here is "mine.desktop" there.
    for (const ManagedApplication& application : AppManagerService::scan(true)) {
        if (application.kind == Kind::desktopEntry)
            listed.insert(application.bundleIdentifier + ".desktop");
    }
    EXPECT_EQ(listed, expected);
}

} // namespace
} // namespace tessra
