#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationComparison.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/TessraBuiltins/MultiAppBackups/BackupFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

std::string operationsLog(const InstanceFixture& fixture)
{
    return readFile(fixture.service.storageDirectory() / "operations.log");
}

TEST(MultiAppRename, StoresTheTrimmedNameAndRefusesABlankOne)
{
    InstanceFixture fixture;
    const auto before = snapshot(fixture.directory());
    const auto renamed = fixture.service.renameInstance(fixture.instance.id, "  Work \n");
    EXPECT_EQ(renamed.name, "Work");
    EXPECT_EQ(fixture.stored(), renamed);
    EXPECT_EQ(snapshot(fixture.directory()), before);
    EXPECT_THAT(operationsLog(fixture), testing::HasSubstr("重命名实例 " + fixture.instance.id.text() + " → Work\n"));
    EXPECT_TRUE(fixture.service.tasks().empty());

    EXPECT_EQ(errorText([&] { (void)fixture.service.renameInstance(fixture.instance.id, " "); }),
              "参数错误：实例名称不能为空。");
    const Uuid unknown = Uuid::random();
    EXPECT_EQ(errorText([&] { (void)fixture.service.renameInstance(unknown, "Work"); }),
              "未找到目标：实例 " + unknown.text());
}

TEST(MultiAppRemove, RemovesTheFilesRecordAndAppletAndRecordsATask)
{
    const struct {
        const char* name;
        bool backupFirst;
        bool keepData;
        std::vector<std::string> left;
        std::string task;
    } cases[] = {
        {"everything", false, false, {}, "已删除 Foo"},
        {"with a backup first", true, false, {}, "已删除 Foo"},
        {"keeping data", false, true, {"Data", "Data/notes.txt"}, "已删除 Foo，数据已保留"},
    };
    for (const auto& c : cases) {
        InstanceFixture fixture;
        fixture.service.removeInstance(fixture.instance.id, c.backupFirst, c.keepData);
        if (c.keepData) {
            std::vector<std::string> left;
            for (const auto& [entry, content] : snapshot(fixture.directory()))
                left.push_back(entry);
            EXPECT_EQ(left, c.left) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(fixture.directory()))) << c.name;
        }
        EXPECT_TRUE(fixture.service.instances().empty()) << c.name;
        EXPECT_EQ(fixture.removedApplets, std::vector{fixture.instance.id}) << c.name;
        const auto backups = fixture.service.backups();
        ASSERT_EQ(backups.size(), c.backupFirst ? 1U : 0U) << c.name;
        if (c.backupFirst) {
            EXPECT_TRUE(backups[0].includesData) << c.name;
            EXPECT_EQ(readFile(backups[0].path.path / "Data/notes.txt"), "my notes") << c.name;
        }
        const auto tasks = fixture.service.tasks();
        ASSERT_EQ(tasks.size(), 1U) << c.name;
        EXPECT_EQ(tasks[0].type, "remove") << c.name;
        EXPECT_EQ(tasks[0].source, "service") << c.name;
        EXPECT_EQ(tasks[0].message, c.task) << c.name;
        std::string line = "删除实例 Foo（" + fixture.instance.id.text() + "）";
        if (c.keepData)
            line += "，保留数据：" + (fixture.directory() / "Data").string();
        EXPECT_THAT(operationsLog(fixture), testing::HasSubstr(line + "\n")) << c.name;
    }
}

TEST(MultiAppRemove, KeepingDataDeeperInTheInstanceKeepsTheFoldersOnTheWay)
{
    InstanceFixture fixture;
    writeFile(fixture.directory() / "Data/Profile/state", "kept");
        auto instance = fixture.stored();
    instance.dataPath = FileUrl{fixture.directory() / "Data/Profile", true};
    fixture.service.store().upsertInstance(instance);
    fixture.service.removeInstance(fixture.instance.id, false, true);
    EXPECT_EQ(readFile(fixture.directory() / "Data/Profile/state"), "kept");
    EXPECT_FALSE(fs::exists(fixture.directory() / "Versions"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(fixture.directory() / "Current")));
}

TEST(MultiAppRemove, AFailedBackupFirstRemovesNothing)
{
    InstanceFixture fixture;
    // A file where the instance's backups must go.
    writeFile(fixture.service.storageDirectory() / "Backups" / fixture.instance.id.text(), "in the way");
    const auto before = snapshot(fixture.service.storageDirectory());
    EXPECT_THAT(errorText([&] { fixture.service.removeInstance(fixture.instance.id, true, false); }),
                testing::StartsWith("备份失败："));
    auto after = snapshot(fixture.service.storageDirectory());
    after.erase("Staging/." + fixture.instance.id.text() + ".lock");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fixture.removedApplets.empty());
}

TEST(MultiAppRemove, AContainerFolderGoesOnlyWhenItIsTheInstancesOwn)
{
    const ScopedUserFolders folders;
    const struct {
        const char* name;
        bool keepData;
        bool ownFolder;
        bool folderLeft;
    } cases[] = {
        {"keeping data", true, true, true},
        {"the instance's own folder", false, true, false},
        {"another folder of the container", false, false, true},
    };
    for (const auto& c : cases) {
        InstanceFixture fixture(std::vector<std::string>{});
        const fs::path own = MultiAppService::containerDataDirectory("com.example.foo", fixture.instance.id);
        const fs::path data = c.ownFolder ? own : own.parent_path() / "SHARED00";
        writeFile(data / "state", "instance data");
        writeFile(own.parent_path().parent_path() / "Preferences/com.example.foo.plist", "the application's own");
        auto instance = fixture.stored();
        instance.originalBundleIdentifier = "com.example.foo";
        instance.dataPath = FileUrl{data, true};
        fixture.service.store().upsertInstance(instance);

        fixture.service.removeInstance(fixture.instance.id, false, c.keepData);
        EXPECT_EQ(fs::exists(data / "state"), c.folderLeft) << c.name;
        EXPECT_TRUE(fs::exists(own.parent_path().parent_path() / "Preferences/com.example.foo.plist")) << c.name;
        EXPECT_EQ(fs::exists(fixture.directory()), c.keepData) << c.name;
        EXPECT_TRUE(fixture.service.instances().empty()) << c.name;
        if (!c.ownFolder)
            EXPECT_THAT(operationsLog(fixture), testing::HasSubstr("跳过删除 " + data.string())) << c.name;
    }
}

TEST(MultiAppRemove, NeverDeletesAFolderThatIsNotTheInstancesOwn)
{
    const struct {
        const char* name;
        std::function<fs::path(const fs::path& real, const Uuid& id)> recorded;
    } cases[] = {
        {"a link named by the UUID",
         [](const fs::path& real, const Uuid& id) {
             const fs::path link = real.parent_path() / "links" / id.text();
             fs::create_directories(link.parent_path());
             fs::create_directory_symlink(real, link);
             return link;
         }},
        {"a folder named otherwise",
         [](const fs::path& real, const Uuid&) {
             const fs::path other = real.parent_path() / "Documents";
             fs::rename(real, other);
             return other;
         }},
    };
    for (const auto& c : cases) {
        for (const bool keepData : {false, true}) {
            InstanceFixture fixture;
            const fs::path recorded = c.recorded(fixture.directory(), fixture.instance.id);
            auto instance = fixture.stored();
            instance.instanceDirectory = FileUrl{recorded, true};
            instance.dataPath = FileUrl{recorded / "Data", true};
            fixture.service.store().upsertInstance(instance);
            const auto before = snapshot(fs::canonical(recorded));

            fixture.service.removeInstance(fixture.instance.id, false, keepData);
            EXPECT_EQ(snapshot(fs::canonical(recorded)), before) << c.name << keepData;
            EXPECT_TRUE(fixture.service.instances().empty()) << c.name << keepData;
            EXPECT_THAT(operationsLog(fixture), testing::HasSubstr("跳过删除 " + recorded.string())) << c.name;
        }
    }
}

TEST(MultiAppInstancesOfAnApplication, MatchByIdOrBundleIdentifierInInstanceOrder)
{
    InstanceFixture fixture;
    MultiAppApplication application = RecordSamples<MultiAppApplication>::minimal();
    application.bundleIdentifier = "com.example.moved";
    auto byIdentifier = instanceRecord("App 10", 0, fixture.folder / "a");
    byIdentifier.originalBundleIdentifier = "com.example.moved";
    auto byID = instanceRecord("App 2", 0, fixture.folder / "b");
    byID.originalApplicationID = application.id;
    byID.originalBundleIdentifier = "com.example.old";
    auto other = instanceRecord("App 1", 0, fixture.folder / "c");
    other.originalApplicationID = Uuid::random();
    other.originalBundleIdentifier = "com.example.other";
    for (const auto& r : {byIdentifier, byID, other})
        fixture.service.store().upsertInstance(r);
    EXPECT_EQ(fixture.service.instances(application), (std::vector{byID, byIdentifier}));
}

MultiAppIsolationReport reportSharing(const MultiAppInstance& instance, int level, std::vector<std::string> shared)
{
    MultiAppIsolationReport report;
    report.instanceID = instance.id;
    report.instanceName = instance.name;
    report.level = level;
    report.sharedResources = std::move(shared);
    return report;
}

TEST(MultiAppIsolationComparison, SplitsTheSharedResourcesInTextOrder)
{
    InstanceFixture fixture;
    auto second = fixture.instance;
    second.id = Uuid::random();
    fixture.service.store().upsertInstance(second);
    auto functions = fixture.service.functions();
    const Uuid firstID = fixture.instance.id;
    functions.report = [firstID](const MultiAppInstance& instance) {
        // "é" written decomposed in one and composed in the other is one resource.
        return instance.id == firstID ? reportSharing(instance, 3, {"钥匙串", "Caf\u00e9", "b", "a", "b"})
                                      : reportSharing(instance, 1, {"Cafe\u0301", "c", "a"});
    };
    const MultiAppService service(fixture.service.storageDirectory(), functions, ToolPaths());

    const auto comparison = service.compareIsolation(firstID, second.id);
    EXPECT_EQ(comparison.levelDifference, 2);
    EXPECT_EQ(comparison.exclusivelySharedByFirst, (std::vector<std::string>{"b", "钥匙串"}));
    EXPECT_EQ(comparison.exclusivelySharedBySecond, (std::vector<std::string>{"c"}));
    EXPECT_EQ(comparison.sharedByBoth, (std::vector<std::string>{"Caf\u00e9", "a"}));
    EXPECT_EQ(service.compareIsolation(second.id, firstID).levelDifference, -2);

    const auto itself = service.compareIsolation(firstID, firstID);
    EXPECT_EQ(itself.levelDifference, 0);
    EXPECT_TRUE(itself.exclusivelySharedByFirst.empty());
    EXPECT_TRUE(itself.exclusivelySharedBySecond.empty());
    EXPECT_EQ(itself.sharedByBoth, (std::vector<std::string>{"Caf\u00e9", "a", "b", "钥匙串"}));

    const Uuid unknown = Uuid::random();
    EXPECT_EQ(errorText([&] { (void)service.compareIsolation(unknown, firstID); }), "未找到目标：实例 " + unknown.text());
}

TEST(MultiAppHistories, TasksNewestFirstKeepingTheFileOrderOfEqualTimes)
{
    InstanceFixture fixture;
    auto task = [](const char* type, int minutes) {
        return MultiAppTaskRecord{Uuid::random(), type, "service", "T", MultiAppTaskStatus::completed, 1.0, "",
                                  sampleDate(minutes), std::nullopt, std::nullopt};
    };
    const auto a = task("a", 1);
    const auto b = task("b", 5);
    const auto c = task("c", 3);
    const auto d = task("d", 5);
    for (const auto& t : {a, b, c, d})
        fixture.service.store().upsertTask(t);
    EXPECT_EQ(fixture.service.tasks(), (std::vector{b, d, c, a}));
}

TEST(MultiAppHistories, UpdatesByCompletionOrStartNewestFirstTheLaterRecordFirstAmongEqualTimes)
{
    InstanceFixture fixture;
    const Uuid other = Uuid::random();
    auto update = [](const Uuid& instance, int started, std::optional<int> completed) {
        return MultiAppUpdateRecord{Uuid::random(), instance, "1", "2", "", "", MultiAppInstanceUpdateState::completed,
                                    std::nullopt, std::nullopt, std::nullopt, sampleDate(started),
                                    completed ? std::optional<MultiAppDate>(sampleDate(*completed)) : std::nullopt};
    };
    // Minutes past eight: A 10:00-10:05, B started 10:03, C 09:00-10:05, D another instance's.
    const auto a = update(fixture.instance.id, 120, 125);
    const auto b = update(fixture.instance.id, 123, std::nullopt);
    const auto c = update(fixture.instance.id, 60, 125);
    const auto d = update(other, 200, std::nullopt);
    for (const auto& u : {a, b, c, d})
        fixture.service.store().appendUpdate(u);
    EXPECT_EQ(fixture.service.updateHistory(), (std::vector{d, c, a, b}));
    EXPECT_EQ(fixture.service.updateHistory(fixture.instance.id), (std::vector{c, a, b}));
}

} // namespace
} // namespace tessra::test
