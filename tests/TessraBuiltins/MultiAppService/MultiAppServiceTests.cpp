/*
 * Exercises MultiAppService on temporary folders: scanning and caching applications, resolving
 * targets, listing instances, inspection, the doctor checks, and the static helpers for folder
 * names and Info.plist files. Most tests point a service at a new data folder, place script
 * applications or stored records there, call the service and compare the results. The line count
 * of operations.log serves as evidence of whether a scan took place. Tests that depend on the home
 * folder create ScopedUserFolders before the service, so paths starting with ~ lead into a
 * temporary home.
 */
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Package/Hashing.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/TessraBuiltins/MultiAppIdentity/IdentityFixtures.h"
#include "tests/TessraBuiltins/MultiAppService/ServiceFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

// Reduces each application to name and identifier, which leaves out ids and discovery times and
// still shows the order.
std::vector<std::string> names(const std::vector<MultiAppApplication>& applications)
{
    std::vector<std::string> result;
    for (const auto& application : applications)
        result.push_back(application.name + "|" + application.bundleIdentifier);
    return result;
}

// A log that does not exist yet counts as 0 lines. In these tests each scan adds one line, so a
// difference in this number tells how many scans a call caused.
std::size_t logLines(const MultiAppService& service)
{
    std::error_code error;
    if (!fs::exists(service.storageDirectory() / "operations.log", error))
        return 0;
    const std::string log = readFile(service.storageDirectory() / "operations.log");
    return static_cast<std::size_t>(std::ranges::count(log, '\n'));
}

TEST(MultiAppService, LivesInThePluginsDataDirectoryWithTheStoresFolders)
{
    const ScopedUserFolders home;
    const MultiAppService service(PluginPaths(home.dataRoot));
    EXPECT_EQ(service.storageDirectory(), home.dataRoot / "PluginData/cn.tessra.plugin.multiapp");
    // Nothing but the constructor has run so far, so it must have created the folders itself.
    for (const char* folder : {"Instances", "Backups", "Staging"})
        EXPECT_TRUE(fs::is_directory(service.storageDirectory() / folder)) << folder;
}

TEST(MultiAppService, ScanFoldersComeInOrderWithoutRepeats)
{
    const ScopedUserFolders home;
    MultiAppService service(home.folder / "data");
    (void)service.updateConfig([](MultiAppConfig& config) {
        // Each entry tests one rule. "~/Tools" is expanded; "/Applications/" and "~/Applications"
        // repeat the two default folders, the first despite its trailing slash; "/opt/../opt/apps"
        // is kept as written, since the dots are not resolved. Two defaults and two additions
        // remain, four in total.
        config.customScanDirectories = {"~/Tools", "/Applications/", "~/Applications", "/opt/../opt/apps"};
    });
    std::vector<fs::path> paths;
    for (const auto& folder : service.scanDirectories())
        paths.push_back(folder.path);
    EXPECT_EQ(paths, (std::vector<fs::path>{"/Applications", home.home / "Applications", home.home / "Tools",
                                            "/opt/../opt/apps"}));
    // Repeats are dropped from the scan list only; the stored configuration keeps its four
    // entries.
    EXPECT_EQ(service.config().customScanDirectories.size(), 4u);
}

TEST(MultiAppService, ScansMergeGivenFoldersIntoTheCacheAndAFullScanReplacesIt)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    MultiAppService service(folder / "data");
    const fs::path tools = home.home / "Tools";
    (void)service.updateConfig([](MultiAppConfig& config) { config.customScanDirectories = {"~/Tools"}; });
    // The names are chosen for the sort order. App 2 must come before App 10, which a plain
    // character comparison would reverse, and the two called Same are ordered by identifier.
    makeScriptApplication(home.home / "Applications", "App10.app", "com.example.ten", "App 10");
    makeScriptApplication(home.home / "Applications", "App2.app", "com.example.two", "App 2");
    makeScriptApplication(tools, "B.app", "com.example.b", "Same");
    makeScriptApplication(tools, "A.app", "com.example.a", "Same");

    // With false the call returns the cache as it is: no scan, no cache file and no log line.
    EXPECT_TRUE(service.applications(false).empty());
    EXPECT_FALSE(fs::exists(service.storageDirectory() / "applications.json"));
    EXPECT_EQ(logLines(service), 0u);
    // With true the empty cache triggers a scan.
    const auto all = service.applications(true);
    EXPECT_EQ(names(all), (std::vector<std::string>{"App 2|com.example.two", "App 10|com.example.ten",
                                                   "Same|com.example.a", "Same|com.example.b"}));
    EXPECT_EQ(logLines(service), 1u);
    EXPECT_TRUE(service.lastScanDate());
    EXPECT_EQ(service.applications(true), all) << "a filled cache is not scanned again";
    EXPECT_EQ(logLines(service), 1u);

    // A scan of one folder keeps what it no longer finds there, and every other folder's.
    fs::remove_all(tools / "B.app");
    makeScriptApplication(tools, "C.app", "com.example.c", "Another");
    // B.app has just been deleted and C.app added. The partial scan adds the new one and still
    // lists com.example.b, because it merges into the cache and does not remove entries.
    const auto merged = service.scanApplications(std::vector<FileUrl>{{tools, true}});
    EXPECT_EQ(names(merged), (std::vector<std::string>{"Another|com.example.c", "App 2|com.example.two",
                                                      "App 10|com.example.ten", "Same|com.example.a",
                                                      "Same|com.example.b"}));
    EXPECT_EQ(service.cachedApplications(), merged);

    // A full scan is the cache's new content.
    const auto full = service.scanApplications();
    // com.example.b is gone now, as the full scan does not find its bundle.
    EXPECT_EQ(names(full), (std::vector<std::string>{"Another|com.example.c", "App 2|com.example.two",
                                                    "App 10|com.example.ten", "Same|com.example.a"}));
    // One line each for the first scan, the scan of one folder and the full scan.
    EXPECT_EQ(logLines(service), 3u);
    const std::string log = readFile(service.storageDirectory() / "operations.log");
    // The search text starts at the closing bracket, so whatever the line holds before it does not
    // matter. The 4 is the number of applications the full scan found.
    EXPECT_NE(log.find("] 扫描应用：4 个（目录：/Applications, " + (home.home / "Applications").string() + ", "
                       + tools.string() + "）\n"), std::string::npos) << log;
}

TEST(MultiAppService, ResolvesFromTheCacheThenByPathAndOnlyThenScans)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    MultiAppService service(folder / "data");
    const fs::path cachedBundle = makeScriptApplication(home.home / "Applications", "Cached.app", "com.example.Cached", "Cached");
    (void)service.scanApplications();
    // Lies outside the scan folders, so it can be found by its path alone.
    const fs::path elsewhere = makeScriptApplication(folder / "elsewhere", "Loose.app", "com.example.loose", "Loose");
    ASSERT_EQ(logLines(service), 1u);

    // The identifier matches regardless of case. The expected path is made canonical, so a
    // temporary folder reached through a symbolic link does not fail the test.
    EXPECT_EQ(service.resolveApplication("COM.EXAMPLE.CACHED")->path.path, fs::canonical(cachedBundle));
    EXPECT_EQ(service.resolveApplication(elsewhere.string())->bundleIdentifier, "com.example.loose");
    EXPECT_EQ(service.inspection(elsewhere.string()).application.bundleIdentifier, "com.example.loose");
    EXPECT_EQ(logLines(service), 1u) << "no scan for a cached identifier or a bundle path";
    // Resolving a bundle by path does not put it into the cache.
    EXPECT_EQ(service.cachedApplications().size(), 1u);

    try {
        (void)service.inspection("no such application");
        // Reached only when the call above does not throw; without it the test would pass
        // silently.
        ADD_FAILURE() << "found";
    } catch (const MultiAppError& error) {
        EXPECT_EQ(error, MultiAppError::notFound("no such application"));
        EXPECT_STREQ(error.what(), "未找到目标：no such application");
    }
    EXPECT_EQ(logLines(service), 2u) << "an unknown target scans once";
}

TEST(MultiAppService, ListsInstancesInOrderAndNamesAMissingOne)
{
    TemporaryDirectory folder;
    MultiAppService service(folder / "data");
    // Saved out of order on purpose. The expected order ignores case and compares numbers by
    // value, so "work 2" comes before "Work 10", and the two equal names are ordered by the second
    // argument, 1 before 9.
    const auto late = instanceRecord("Same", 9, folder / "1");
    const auto early = instanceRecord("Same", 1, folder / "2");
    const auto ten = instanceRecord("Work 10", 0, folder / "3");
    const auto two = instanceRecord("work 2", 0, folder / "4");
    service.store().saveInstances({late, ten, early, two});

    std::vector<Uuid> order;
    for (const auto& instance : service.instances())
        order.push_back(instance.id);
    EXPECT_EQ(order, (std::vector<Uuid>{early.id, late.id, two.id, ten.id}));
    EXPECT_EQ(service.instance(ten.id), ten);

    // Parsed from lower case, while the message must show the identifier in upper case.
    const Uuid missing = *Uuid::parse("3f2a9c1e-0b4d-4c5e-8f60-123456789abc");
    try {
        (void)service.instance(missing);
        ADD_FAILURE() << "found";
    } catch (const MultiAppError& error) {
        EXPECT_STREQ(error.what(), "未找到目标：实例 3F2A9C1E-0B4D-4C5E-8F60-123456789ABC");
    }
    EXPECT_THROW((void)service.isolationReport(missing), MultiAppError);
}

TEST(MultiAppService, InspectionUsesTheDeepReadOrFallsBackToTheRecordAndCountsInstances)
{
    TemporaryDirectory folder;
    MultiAppApplication application = RecordSamples<MultiAppApplication>::minimal();
    application.name = "Given";
    auto functions = MultiAppService::Functions::standard();
    // Empty at first, which stands for a deep read that finds nothing. The function below captures
    // it by reference, so the test can change the outcome later, and it must outlive the service;
    // being declared earlier ensures that.
    std::optional<MultiAppApplication> deepRead;
    functions.inspect = [&](const FileUrl&, bool deep) {
        EXPECT_TRUE(deep);
        return deepRead;
    };
    functions.analyze = [](const MultiAppApplication& app) {
        MultiAppCompatibilityReport report = RecordSamples<MultiAppCompatibilityReport>::minimal();
        report.recommendedEngine = MultiAppEngine::virtualized;
        report.supportedEngines = {};
        // Puts the name of the analysed application into the report, so the test can tell whether
        // the given record or the deep read was used.
        report.warnings = {"analysed " + app.name};
        return report;
    };
    MultiAppService service(folder / "data", functions, ToolPaths());
    // The first instance matches by application id alone, the second by bundle identifier alone,
    // and the third by neither. The expected count is therefore 2.
    auto byID = instanceRecord("a", 0, folder / "a");
    byID.originalApplicationID = application.id;
    byID.originalBundleIdentifier = "other";
    auto byIdentifier = instanceRecord("b", 0, folder / "b");
    byIdentifier.originalApplicationID = Uuid::random();
    byIdentifier.originalBundleIdentifier = application.bundleIdentifier;
    auto unrelated = instanceRecord("c", 0, folder / "c");
    unrelated.originalApplicationID = Uuid::random();
    unrelated.originalBundleIdentifier = "com.example.unrelated";
    service.store().saveInstances({byID, byIdentifier, unrelated});

    const auto fallback = service.inspection(application);
    EXPECT_EQ(fallback.application, application);
    EXPECT_EQ(fallback.compatibility.warnings, std::vector<std::string>{"analysed Given"});
    EXPECT_EQ(fallback.compatibility.recommendedEngine, MultiAppEngine::virtualized);
    EXPECT_EQ(fallback.instanceCount, 2);
    // From here on the deep read succeeds, and its name must win over the one in the record passed
    // in.
    deepRead = application;
    deepRead->name = "Deep";
    EXPECT_EQ(service.inspection(application).compatibility.warnings, std::vector<std::string>{"analysed Deep"});
}

TEST(MultiAppService, TheDoctorReportsEachCheckAndGoesOnAfterAFailure)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const ToolPaths tools = toolsWith(folder / "tools", {{"ditto", ""}});
    MultiAppService service(folder / "data", MultiAppService::Functions::standard(), tools);
    fs::create_directories(home.home / "Applications");
    // Only this instance gets a folder. The other two are saved as B then A, yet the report must
    // name them as A then B.
    auto present = instanceRecord("Present", 0, folder / "present");
    fs::create_directories(present.instanceDirectory.path);
    service.store().saveInstances({present, instanceRecord("Gone B", 1, folder / "b"), instanceRecord("Gone A", 2, folder / "a")});
    service.store().appendBackup(RecordSamples<MultiAppBackupRecord>::minimal());
    // A directory with the probe file's name makes the write fail. Unlike removed write
    // permission, this also works when the tests run as root.
    fs::create_directory(service.storageDirectory() / ".write-probe");

    const auto checks = service.doctor();
    // Stops the test on a wrong count, since the lines below index up to 5. Six results also show
    // that the failed first check did not end the run.
    ASSERT_EQ(checks.size(), 6u);
    EXPECT_EQ(checks[0].name, "数据目录可写");
    EXPECT_FALSE(checks[0].passed);
    EXPECT_NE(checks[0].detail.find("Is a directory"), std::string::npos) << checks[0].detail;
    EXPECT_EQ(checks[1].name, "应用扫描目录");
    // Depends on the machine: the folder may not exist, so the expectation is worked out the same
    // way at run time.
    EXPECT_EQ(checks[1].passed, ::access("/Applications", R_OK) == 0);
    EXPECT_EQ(checks[1].detail, "/Applications, " + (home.home / "Applications").string());
    EXPECT_EQ(checks[2], (DoctorCheck{"codesign", true, "/usr/bin/codesign"}));
    EXPECT_EQ(checks[3], (DoctorCheck{"ditto", false, "用于兼容性更高的应用复制"}));
    EXPECT_EQ(checks[4], (DoctorCheck{"实例目录", false, "缺失：Gone A, Gone B"}));
    EXPECT_EQ(checks[5], (DoctorCheck{"实例注册表", true, "3 个实例，1 个备份记录"}));

    fs::remove(service.storageDirectory() / ".write-probe");
    const auto healthy = service.doctor();
    EXPECT_EQ(healthy[0], (DoctorCheck{"数据目录可写", true, service.storageDirectory().string()}));
    // The doctor has to remove its own probe file after a successful write.
    EXPECT_FALSE(fs::exists(service.storageDirectory() / ".write-probe"));
    service.store().saveInstances({present});
    EXPECT_EQ(service.doctor()[4], (DoctorCheck{"实例目录", true, "1 个实例目录完整"}));
}

// The first row shows the basic rule: version and build are joined by a dash, and spaces and
// slashes become dashes, so "1.2 (3)" and "45/6" give "1.2-(3)-45-6". Leading dots are replaced as
// well, so ".." with build "5" gives "---5"; a name of only dots would otherwise mean the folder
// itself or its parent. Outer spaces are replaced and not trimmed, as " 2.0 " shows.
TEST(MultiAppService, VersionFolderNamesAreOnePathComponent)
{
    const struct {
        std::string version;
        std::string build;
        std::string name;
    } cases[] = {
        {"1.2 (3)", "45/6", "1.2-(3)-45-6"},
        {"", "", "unknown"},
        {"\n", "", "unknown"},
        {"  \n", "", "--"},
        {"4.2", "1180", "4.2-1180"},
        {".", "", "-"},
        {"..", "", "--"},
        {".1", "", "-1"},
        {"..", "5", "---5"},
        {"a\\b", "c:d", "a-b-c-d"},
        {"1\t0", std::string("x\0y", 3), "1-0-x-y"},
        {" 2.0 ", "", "-2.0-"},
    };
    // The row with a zero byte passes the length 3 explicitly, because a string built from the
    // bare literal would end at that byte.
    for (const auto& c : cases)
        EXPECT_EQ(MultiAppService::versionDirectoryName(c.version, c.build), c.name) << c.version << "|" << c.build;
}

TEST(MultiAppService, ALongVersionFolderNameIsCutAndKeepsItsVersionsDigest)
{
    // The limit is 100 bytes. Names of exactly 100, such as 98 letters plus "-1", stay whole.
    // Longer ones become 91 bytes, a dash and 8 digits of the SHA-256 of the uncut joined name,
    // again 100 in total. In the Chinese case a cut at 91 would split a three-byte character, so
    // it moves back to 90 and the name has 99 bytes.
    const std::string long300(300, '7');
    const std::string chinese = std::string(90, 'a') + "测试版本号" + std::string(20, 'b'); // "测" at bytes 90-92
    const struct {
        std::string version;
        std::string build;
        std::string name;
    } cases[] = {
        {std::string(100, 'x'), "", std::string(100, 'x')},
        {std::string(98, 'x'), "1", std::string(98, 'x') + "-1"},
        {long300, "", std::string(91, '7') + "-" + Hashing::sha256Hex(long300).substr(0, 8)},
        {long300, "42", std::string(91, '7') + "-" + Hashing::sha256Hex(long300 + "-42").substr(0, 8)},
        {chinese, "", std::string(90, 'a') + "-" + Hashing::sha256Hex(chinese).substr(0, 8)},
    };
    TemporaryDirectory folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.substr(0, 20) + "|" + c.build);
        const std::string name = MultiAppService::versionDirectoryName(c.version, c.build);
        EXPECT_EQ(name, c.name);
        EXPECT_LE(name.size(), 100u);
        EXPECT_TRUE(isValidUTF8(name));
        // Creating the folder proves that the file system takes the name. It also returns false if
        // the name exists already, so two equal names would fail.
        EXPECT_TRUE(fs::create_directory(folder / name));
    }
    EXPECT_NE(MultiAppService::versionDirectoryName(long300 + "1", ""), MultiAppService::versionDirectoryName(long300 + "2", ""))
        << "versions that differ only after the cut get folders of their own";
}

TEST(MultiAppService, ContainerPlacesFollowTheBundleAndTheInstance)
{
    const ScopedUserFolders home;
    const Uuid id = *Uuid::parse("3f2a9c1e-0b4d-4c5e-8f60-123456789abc");
    // The last part of the path is the first eight digits of the instance id in upper case.
    EXPECT_EQ(MultiAppService::containerDataDirectory("com.example.foo", id),
              home.home / "Library/Containers/com.example.foo/Data/Library/Application Support/Tessra/3F2A9C1E");
    // Working out the path above must not create the container.
    EXPECT_FALSE(MultiAppService::containerExists("com.example.foo"));
    fs::create_directories(home.home / "Library/Containers/com.example.foo");
    EXPECT_TRUE(MultiAppService::containerExists("com.example.foo"));
}

TEST(MultiAppService, ReadsInfoPlistsThatAreDictionaries)
{
    TemporaryDirectory folder;
    const fs::path bundle = makeScriptApplication(folder.path(), "A.app", "com.example.a", "A");
    EXPECT_EQ(MultiAppService::readInfoPlist(bundle)->at("CFBundleIdentifier"), "com.example.a");
    // Replaces the file with a property list whose root is an array. It can be parsed, but it has
    // no keys to look up, so the result must be empty, just as for the missing bundle below.
    writeFile(bundle / "Contents/Info.plist", "<plist version=\"1.0\"><array/></plist>");
    EXPECT_FALSE(MultiAppService::readInfoPlist(bundle));
    EXPECT_FALSE(MultiAppService::readInfoPlist(folder / "missing.app"));
}

} // namespace
} // namespace tessra::test
