#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppBackups.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/TessraBuiltins/MultiAppBackups/BackupFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::sys_days;

/// 2026-03-05 20:30:15 UTC: 04:30:15 the next day eight hours east.
const TimePoint kMoment = sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours{20} + std::chrono::minutes{30}
                        + std::chrono::seconds{15};

/// Options with a stopped clock and the given suffixes, drawn in turn.
MultiAppBackups::Options stoppedClock(const MultiAppService& service, std::vector<std::string> suffixes = {})
{
    auto options = MultiAppBackups::Options::standard(service);
    options.now = [] { return kMoment; };
    if (!suffixes.empty()) {
        auto next = std::make_shared<std::size_t>(0);
        options.drawSuffix = [suffixes, next] { return suffixes[std::min((*next)++, suffixes.size() - 1)]; };
    }
    return options;
}

TEST(MultiAppBackup, CopiesTheInstanceFoldersAndDescribesThemInTheManifest)
{
    const ScopedEnvironmentVariable zone("TZ", "CST-8");
    const struct {
        const char* name;
        bool includeData;
        bool withConfig;
        std::vector<std::string> entries;
    } cases[] = {
        {"with data", true, true, {"Config", "Data", "Metadata", "Versions", "manifest.json"}},
        {"without data", false, true, {"Config", "Metadata", "Versions", "manifest.json"}},
        {"no Config folder", true, false, {"Data", "Metadata", "Versions", "manifest.json"}},
    };
    for (const auto& c : cases) {
        InstanceFixture fixture;
        if (!c.withConfig)
            fs::remove_all(fixture.directory() / "Config");
        MultiAppBackups backups(fixture.service, stoppedClock(fixture.service));
        const MultiAppBackupRecord record = backups.backup(fixture.instance, std::nullopt, c.includeData);

        const fs::path folder = fixture.service.storageDirectory() / "Backups" / fixture.instance.id.text() / "20260306-043015";
        EXPECT_EQ(record.path, (FileUrl{folder, true})) << c.name;
        EXPECT_EQ(entryNames(folder), c.entries) << c.name;
        EXPECT_EQ(snapshot(folder / "Versions"), snapshot(fixture.directory() / "Versions")) << c.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "Current"))) << c.name;
        EXPECT_EQ(record.includesData, c.includeData) << c.name;
        EXPECT_EQ(record.version, "2.0") << c.name;
        EXPECT_EQ(record.instanceID, fixture.instance.id) << c.name;

        const Json manifest = JSONCoding::parse(readFile(folder / "manifest.json"));
        EXPECT_EQ(manifest, Json(record)) << c.name;
        EXPECT_EQ(manifest.at("path"), "file://" + folder.string() + "/") << c.name;
        EXPECT_EQ(manifest.at("createdAt"), "2026-03-05T20:30:15Z") << c.name;
        fs::remove(folder / "manifest.json");
        EXPECT_EQ(manifest.at("sizeBytes"), MultiAppShell::directorySize(folder)) << c.name;
        EXPECT_GT(record.sizeBytes.value_or(0), 0) << c.name;
        EXPECT_EQ(fixture.service.store().loadBackups(), std::vector{record}) << c.name;
        EXPECT_THAT(readFile(fixture.service.storageDirectory() / "operations.log"),
                    testing::HasSubstr("备份实例 Foo → " + folder.string() + "\n"))
            << c.name;
    }
}

TEST(MultiAppBackup, ABackupInTheSameSecondGetsASuffixedFolder)
{
    InstanceFixture fixture;
    MultiAppBackups backups(fixture.service, stoppedClock(fixture.service));
    const auto first = backups.backup(fixture.instance, fixture.folder / "elsewhere", false);
    const auto second = backups.backup(fixture.instance, fixture.folder / "elsewhere", false);

    const std::string firstName = first.path.path.filename().string();
    EXPECT_EQ(first.path.path.parent_path(), fixture.folder / "elsewhere" / fixture.instance.id.text());
    EXPECT_TRUE(std::regex_match(second.path.path.filename().string(), std::regex(firstName + "-[0-9A-F]{4}")))
        << second.path.path;
    EXPECT_EQ(fixture.service.backups(fixture.instance.id), (std::vector{first, second}));
    EXPECT_TRUE(fs::is_directory(first.path.path / "Versions"));
    EXPECT_TRUE(fs::is_directory(second.path.path / "Versions"));
}

TEST(MultiAppBackup, ATakenSuffixedNameDrawsAgainAndAFailedBackupRemovesOnlyItsOwnFolder)
{
    InstanceFixture fixture;
    auto options = stoppedClock(fixture.service, {"AAAA", "AAAA", "BBBB"});
    const fs::path parent = fixture.service.storageDirectory() / "Backups" / fixture.instance.id.text();
    const std::string stamp = MultiAppBackups(fixture.service, options).backup(fixture.instance, std::nullopt, false)
                                  .path.path.filename().string();
    writeFile(parent / (stamp + "-AAAA/Versions/mine"), "another backup");

    options.copy = [](const fs::path& from, const fs::path&) {
        if (from.filename() == "Config")
            throw fs::filesystem_error("copy", from, std::make_error_code(std::errc::no_space_on_device));
    };
    MultiAppBackups failing(fixture.service, options);
    EXPECT_THAT(errorText([&] { (void)failing.backup(fixture.instance, std::nullopt, false); }),
                testing::StartsWith("备份失败："));
    EXPECT_EQ(entryNames(parent), (std::vector<std::string>{stamp, stamp + "-AAAA"}));
    EXPECT_EQ(readFile(parent / (stamp + "-AAAA/Versions/mine")), "another backup");
    EXPECT_TRUE(fs::exists(parent / stamp / "manifest.json"));
    EXPECT_EQ(fixture.service.backups().size(), 1U);
}

TEST(MultiAppBackup, ListsNewestFirstAndByInstance)
{
    InstanceFixture fixture;
    const Uuid other = Uuid::random();
    auto record = [&](const Uuid& instance, int minutes) {
        return MultiAppBackupRecord{Uuid::random(), instance, "Foo", FileUrl{"/b", true}, "1", "", false, std::nullopt,
                                    sampleDate(minutes)};
    };
    const auto a = record(fixture.instance.id, 1);
    const auto b = record(other, 3);
    const auto c = record(fixture.instance.id, 2);
    const auto d = record(fixture.instance.id, 2);
    for (const auto& r : {a, b, c, d})
        fixture.service.store().appendBackup(r);
    EXPECT_EQ(fixture.service.backups(), (std::vector{b, c, d, a}));
    EXPECT_EQ(fixture.service.backups(fixture.instance.id), (std::vector{c, d, a}));
}

/// The instance's state changed after `backup`: other settings, data and identity.
void changeAfterBackup(const InstanceFixture& fixture)
{
    writeFile(fixture.directory() / "Config/settings.json", "{\"theme\": \"light\"}");
    writeFile(fixture.directory() / "Data/notes.txt", "newer notes");
    fs::remove(fixture.directory() / "Metadata/identity.json");
    writeFile(fixture.directory() / "Metadata/new.json", "[]");
}

TEST(MultiAppRestore, PutsTheBackupBackAfterASafetyBackupOfTheCurrentState)
{
    const struct {
        const char* name;
        bool restoreData;
        std::string notes;
    } cases[] = {
        {"with data", true, "my notes"},
        {"without data", false, "newer notes"},
    };
    for (const auto& c : cases) {
        InstanceFixture fixture;
        const auto taken = fixture.service.backup(fixture.instance, std::nullopt, true);
        const auto before = snapshot(fixture.directory());
        changeAfterBackup(fixture);
        auto changed = fixture.stored();
        changed.version = "2.1";
        changed.updateState = MultiAppInstanceUpdateState::failed;
        fixture.service.store().upsertInstance(changed);

        const auto result = fixture.service.restoreBackup(taken.id, c.restoreData, false);
        auto expected = before;
        expected["Data/notes.txt"] = c.notes;
        EXPECT_EQ(snapshot(fixture.directory()), expected) << c.name;
        EXPECT_EQ(fixture.stored().version, "2.0") << c.name;
        EXPECT_EQ(fixture.stored().updateState, MultiAppInstanceUpdateState::upToDate) << c.name;

        const auto records = fixture.service.store().loadBackups();
        ASSERT_EQ(records.size(), 2U) << c.name;
        const auto& safety = records[1];
        EXPECT_EQ(result, (MultiAppRestoreResult{taken.id, fixture.instance.id, "Foo", "2.0", c.restoreData, safety.path}))
            << c.name;
        EXPECT_TRUE(safety.includesData) << c.name;
        EXPECT_EQ(safety.version, "2.1") << c.name;
        EXPECT_EQ(readFile(safety.path.path / "Data/notes.txt"), "newer notes") << c.name;
        EXPECT_EQ(readFile(safety.path.path / "Metadata/new.json"), "[]") << c.name;
        EXPECT_EQ(entryNames(fixture.service.storageDirectory() / "Staging"),
                  std::vector<std::string>{"." + fixture.instance.id.text() + ".lock"})
            << c.name;
        EXPECT_THAT(readFile(fixture.service.storageDirectory() / "operations.log"),
                    testing::HasSubstr("恢复实例 Foo 到备份 " + taken.id.text() + "\n"))
            << c.name;
    }
}

TEST(MultiAppRestore, ADryRunOrARefusalChangesNothing)
{
    InstanceFixture fixture;
    const auto withoutData = fixture.service.backup(fixture.instance, std::nullopt, false);
    const auto before = snapshot(fixture.service.storageDirectory());

    const auto result = fixture.service.restoreBackup(withoutData.id, false, true);
    EXPECT_EQ(result, (MultiAppRestoreResult{withoutData.id, fixture.instance.id, "Foo", "2.0", false, std::nullopt}));
    EXPECT_EQ(errorText([&] { (void)fixture.service.restoreBackup(withoutData.id, true, false); }),
              "备份失败：该备份未包含用户数据，不能恢复数据。");
    const Uuid unknown = Uuid::random();
    EXPECT_EQ(errorText([&] { (void)fixture.service.restoreBackup(unknown, false, false); }),
              "未找到目标：备份 " + unknown.text());
    EXPECT_EQ(snapshot(fixture.service.storageDirectory()), before);

    fs::remove_all(withoutData.path.path);
    EXPECT_EQ(errorText([&] { (void)fixture.service.restoreBackup(withoutData.id, false, false); }),
              "备份失败：备份目录不存在：" + withoutData.path.path.string());
}

TEST(MultiAppRestore, AMoveThatFailsHalfWayPutsEveryReplacedEntryBack)
{
    InstanceFixture fixture;
    const auto taken = fixture.service.backup(fixture.instance, std::nullopt, true);
    changeAfterBackup(fixture);
    const auto before = snapshot(fixture.directory());
    const auto record = fixture.stored();

    auto options = MultiAppBackups::Options::standard(fixture.service);
    const auto standardMove = options.move;
    const fs::path staging = fixture.service.storageDirectory() / "Staging";
    auto movesIn = std::make_shared<int>(0);
    options.move = [=](const fs::path& from, const fs::path& to) {
        if (from.parent_path().parent_path() == staging && ++*movesIn == 2)
            throw fs::filesystem_error("move", from, to, std::make_error_code(std::errc::io_error));
        standardMove(from, to);
    };
    MultiAppBackups backups(fixture.service, options);
    EXPECT_THAT(errorText([&] { (void)backups.restoreBackup(taken.id, true, false); }), testing::StartsWith("备份失败："));

    EXPECT_EQ(*movesIn, 2);
    EXPECT_EQ(snapshot(fixture.directory()), before);
    EXPECT_EQ(fixture.stored(), record);
    const auto records = fixture.service.store().loadBackups();
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(readFile(records[1].path.path / "Data/notes.txt"), "newer notes");
    EXPECT_EQ(entryNames(staging), std::vector<std::string>{"." + fixture.instance.id.text() + ".lock"});
}

TEST(MultiAppRestore, CurrentNamesTheBackupsVersionAfterwards)
{
    // Taken at 2.0, rolled back to 1.9, restored: the backup's 2.0 is in use again.
    InstanceFixture fixture;
    const auto taken = fixture.service.backup(fixture.instance, std::nullopt, false);
    (void)fixture.service.rollbackInstance(fixture.instance.id);
    ASSERT_EQ(fs::read_symlink(fixture.directory() / "Current"), fixture.directory() / "Versions/1.9");
    (void)fixture.service.restoreBackup(taken.id, false, false);
    EXPECT_EQ(fs::read_symlink(fixture.directory() / "Current"), fixture.directory() / "Versions/2.0");
    EXPECT_EQ(fixture.stored().version, "2.0");

    // A backup whose Versions no longer hold the folder Current names: the newest complete one.
    InstanceFixture other({"3.0", "3.1"});
    const auto older = other.service.backup(other.instance, std::nullopt, false);
    makeScriptApplication(other.directory() / "Versions/4.0", "Foo.app", "com.example.foo.tessra.1", "Foo", "4.0");
    MultiAppService::switchCurrent(other.directory() / "Versions/4.0", other.directory());
    auto moved = other.stored();
    moved.version = "4.0";
    other.service.store().upsertInstance(moved);
    fs::remove_all(older.path.path / "Versions/3.1/Foo.app/Contents/Info.plist");
    (void)other.service.restoreBackup(older.id, false, false);
    EXPECT_FALSE(fs::exists(other.directory() / "Versions/4.0"));
    EXPECT_EQ(fs::read_symlink(other.directory() / "Current"), other.directory() / "Versions/3.0");
}

TEST(MultiAppRollback, SwitchesToTheNewestOtherVersionAndRecordsIt)
{
    InstanceFixture fixture;
    const auto update = fixture.service.rollbackInstance(fixture.instance.id);
    EXPECT_EQ(fs::read_symlink(fixture.directory() / "Current"), fixture.directory() / "Versions/1.9");
    EXPECT_TRUE(fs::is_directory(fixture.directory() / "Versions/2.0"));
    EXPECT_EQ(update.oldVersion, "2.0");
    EXPECT_EQ(update.newVersion, "1.9");
    EXPECT_EQ(update.state, MultiAppInstanceUpdateState::rolledBack);
    EXPECT_EQ(update.completedAt, std::optional<MultiAppDate>(update.startedAt));
    EXPECT_EQ(fixture.service.store().loadUpdates(), std::vector{update});
    const auto stored = fixture.stored();
    EXPECT_EQ(stored.version, "1.9");
    EXPECT_EQ(stored.buildVersion, "");
    EXPECT_EQ(stored.instanceBundleIdentifier, "com.example.foo.tessra.1");
    EXPECT_EQ(stored.updateState, MultiAppInstanceUpdateState::rolledBack);
    const auto tasks = fixture.service.tasks();
    ASSERT_EQ(tasks.size(), 1U);
    EXPECT_EQ(tasks[0].type, "rollback");
    EXPECT_EQ(tasks[0].source, "cli");
    EXPECT_EQ(tasks[0].target, fixture.instance.id.text());
    EXPECT_EQ(tasks[0].status, MultiAppTaskStatus::completed);
    EXPECT_EQ(tasks[0].message, "回滚到 1.9");
    EXPECT_THAT(readFile(fixture.service.storageDirectory() / "operations.log"),
                testing::HasSubstr("回滚实例 Foo：2.0 → 1.9\n"));
}

TEST(MultiAppRollback, RefusesWhatCannotBeRolledBack)
{
    InstanceFixture isolated(std::vector<std::string>{});
    EXPECT_EQ(errorText([&] { (void)isolated.service.rollbackInstance(isolated.instance.id); }),
              "不兼容：独立实例 引擎没有可回滚的应用版本。");
    InstanceFixture single({"1.0"});
    EXPECT_EQ(errorText([&] { (void)single.service.rollbackInstance(single.instance.id); }),
              "回滚失败：没有可回滚的旧版本。");
    InstanceFixture broken;
    fs::remove(broken.directory() / "Versions/1.9/Foo.app/Contents/Info.plist");
    EXPECT_EQ(errorText([&] { (void)broken.service.rollbackInstance(broken.instance.id); }),
              "回滚失败：旧版本应用结构不完整，无法回滚。");
    EXPECT_EQ(fs::read_symlink(broken.directory() / "Current"), broken.directory() / "Versions/2.0");
    EXPECT_EQ(broken.stored(), broken.instance);
}

/// Every operation that replaces or removes an instance's files, on a fresh fixture.
struct Operation {
    const char* name;
    std::function<void(InstanceFixture&, const MultiAppBackupRecord&)> run;
};

const Operation kGuardedOperations[] = {
    {"remove", [](InstanceFixture& f, const MultiAppBackupRecord&) { f.service.removeInstance(f.instance.id, true, false); }},
    {"restore", [](InstanceFixture& f, const MultiAppBackupRecord& b) { (void)f.service.restoreBackup(b.id, true, false); }},
    {"rollback", [](InstanceFixture& f, const MultiAppBackupRecord&) { (void)f.service.rollbackInstance(f.instance.id); }},
};

TEST(MultiAppInstanceGuards, ARunningInstanceIsRefusedBeforeAnythingChanges)
{
    const std::map<std::string, std::string> texts{
        {"remove", "任务仍在运行：实例正在运行，请先停止后再删除。"},
        {"restore", "任务仍在运行：实例正在运行，请先停止后再恢复。"},
        {"rollback", "任务仍在运行：实例正在运行，请先退出后再回滚。"},
    };
    for (const auto& operation : kGuardedOperations) {
        InstanceFixture fixture;
        const auto taken = fixture.service.backup(fixture.instance, std::nullopt, true);
        fixture.running = true;
        const auto before = snapshot(fixture.service.storageDirectory());
        EXPECT_EQ(errorText([&] { operation.run(fixture, taken); }), texts.at(operation.name)) << operation.name;
        EXPECT_EQ(snapshot(fixture.service.storageDirectory()), before) << operation.name;
    }
}

TEST(MultiAppInstanceGuards, WithoutAProcessCheckEveryInstanceCountsAsRunning)
{
    InstanceFixture fixture;
    auto functions = MultiAppService::Functions::standard();
    functions.isRunning = nullptr;
    MultiAppService unbound(fixture.service.storageDirectory(), functions, ToolPaths());
    EXPECT_EQ(errorText([&] { unbound.removeInstance(fixture.instance.id, false, false); }),
              "任务仍在运行：实例正在运行，请先停止后再删除。");
    EXPECT_TRUE(fs::is_directory(fixture.directory()));
}

TEST(MultiAppInstanceGuards, AnOperationWhoseLockAnotherProcessHoldsIsRefused)
{
    for (const auto& operation : kGuardedOperations) {
        InstanceFixture fixture;
        const auto taken = fixture.service.backup(fixture.instance, std::nullopt, true);
        const LockHolder holder(fixture.service.storageDirectory(), fixture.instance.id);
        const auto before = snapshot(fixture.service.storageDirectory());
        EXPECT_EQ(errorText([&] { operation.run(fixture, taken); }),
                  "任务仍在运行：该实例正有其他操作进行中，请稍后再试。")
            << operation.name;
        EXPECT_EQ(snapshot(fixture.service.storageDirectory()), before) << operation.name;
    }
}

TEST(MultiAppInstanceGuards, TheLockIsFreeAgainAfterAnOperation)
{
    InstanceFixture fixture;
    (void)fixture.service.rollbackInstance(fixture.instance.id);
    EXPECT_NO_THROW((void)fixture.service.rollbackInstance(fixture.instance.id));
    EXPECT_EQ(fixture.stored().version, "2.0");
}

TEST(MultiAppUpdatePolicy, GlobalSetsTheDefaultAndEveryInstanceOneSetsOne)
{
    InstanceFixture fixture;
    auto second = fixture.instance;
    second.id = Uuid::random();
    second.name = "Bar";
    fixture.service.store().upsertInstance(second);
    MultiAppBackups backups(fixture.service, stoppedClock(fixture.service));

    backups.setUpdatePolicy(MultiAppInstanceUpdatePolicy::detectOnly, std::nullopt);
    EXPECT_EQ(fixture.service.config().defaultUpdatePolicy, MultiAppInstanceUpdatePolicy::detectOnly);
    for (const auto& instance : fixture.service.instances()) {
        EXPECT_EQ(instance.updatePolicy, MultiAppInstanceUpdatePolicy::detectOnly) << instance.name;
        EXPECT_EQ(instance.updatedAt, MultiAppDate(kMoment)) << instance.name;
    }
    backups.setUpdatePolicy(MultiAppInstanceUpdatePolicy::disabled, second.id);
    EXPECT_EQ(fixture.service.instance(second.id).updatePolicy, MultiAppInstanceUpdatePolicy::disabled);
    EXPECT_EQ(fixture.stored().updatePolicy, MultiAppInstanceUpdatePolicy::detectOnly);
    EXPECT_EQ(fixture.service.config().defaultUpdatePolicy, MultiAppInstanceUpdatePolicy::detectOnly);
    const std::string log = readFile(fixture.service.storageDirectory() / "operations.log");
    EXPECT_THAT(log, testing::HasSubstr("全局更新策略 → 仅检测\n"));
    EXPECT_THAT(log, testing::HasSubstr("实例 Bar 更新策略 → 永不自动更新\n"));
}

} // namespace
} // namespace tessra::test
