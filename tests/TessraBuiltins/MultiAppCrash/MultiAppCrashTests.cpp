/*
 * Kills a real child process at a named step of a removal, restore, rollback or update, then
 * checks that a fresh service and its repair bring the data directory back to one consistent
 * state. Each test builds an instance on disk, hands the directory, operation, UUID and step to
 * the child through killAt, and opens the same directory again with restart. The disk is the sole
 * link between child and checks, so whatever the child needs must be stored before killAt. The
 * parameter tables pair each step with its outcome; for restore, rollback and update the expected
 * version flips at the step where the record is saved.
 */
#include "Platform/ToolRunner.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppRepair.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "tests/TessraBuiltins/MultiAppBackups/BackupFixtures.h"
#include "tests/TessraBuiltins/MultiAppCrash/CrashStandIns.h"
#include "tests/TessraBuiltins/MultiAppUpdates/UpdateFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// Runs one operation in the child, which kills itself when the service reports `step`.
void killAt(const MultiAppService& service, const std::string& operation, const Uuid& id, const std::string& step)
{
    // The order is the one in which the child reads its arguments. For restore-data `id` is the
    // backup's UUID, for the other operations the instance's.
    const auto result = ToolRunner().run(TESSRA_MULTIAPP_CRASH_CHILD,
                                         {service.storageDirectory().string(), operation, id.text(), step});
    // The child exits with 0 when the operation ends without reporting the step, 1 on an exception
    // and 2 on bad arguments, so a misspelt step fails here instead of passing for a crash. A
    // failed assertion returns from this function, not from the calling test.
    ASSERT_EQ(result.status, SIGKILL) << step << " was never reached: " << result.standardError;
}

// States an update passes through while it runs. After a kill nobody is left to move them on, so a
// record still holding one counts as litter.
bool isTransitional(MultiAppInstanceUpdateState state)
{
    using enum MultiAppInstanceUpdateState;
    return state == backingUp || state == staging || state == signing || state == verifying || state == updating;
}

/// Nothing an interrupted operation leaves is still there: hidden backups, asides, work
/// copies, temporary files, update states that nothing carries on.
void expectNoLitter(const MultiAppService& service)
{
    const fs::path root = service.storageDirectory();
    // Walks the whole tree, since asides lie inside an instance's folder while temporary files of
    // the store lie at the top.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with(".partial")) << entry.path();
        EXPECT_FALSE(name.ends_with(".removing")) << entry.path();
        EXPECT_FALSE(name.ends_with(".tmp")) << entry.path();
        // Searched for anywhere in the name because a tag follows it, as in `.2.0.replaced-3F2A`.
        EXPECT_EQ(name.find(".replaced-"), std::string::npos) << entry.path();
    }
    // Lock files may stay in Staging, work copies may not. The iterator throws when Staging is
    // missing, so the folder itself has to be there after the repair.
    for (const auto& entry : fs::directory_iterator(root / "Staging"))
        EXPECT_TRUE(entry.path().filename().string().ends_with(".lock")) << entry.path();
    for (const auto& record : service.instances())
        EXPECT_FALSE(isTransitional(record.updateState)) << rawValue(record.updateState);
}

/// The version the bundle behind `Current` carries.
std::string runningVersion(const MultiAppInstance& instance)
{
    return infoText(instance.instanceDirectory.path / "Current/Foo.app", "CFBundleShortVersionString");
}

/// A service of a program started afresh on the directory, after its start-up repair,
/// which must have left no litter.
std::unique_ptr<MultiAppService> restart(const MultiAppService& crashed)
{
    // Nothing but the directory is taken from `crashed`, so the new service knows just what
    // reached the disk. The repair is run directly because MultiAppRepair::startOnce acts once per
    // program, which would not serve several tests in one process.
    auto service = std::make_unique<MultiAppService>(crashed.storageDirectory(), crashStandIns(), ToolPaths());
    MultiAppRepair(*service).run();
    expectNoLitter(*service);
    return service;
}

/// The record names `version`, and Current runs what the record names.
MultiAppInstance expectAgreeing(const MultiAppService& service, const Uuid& id, const std::string& version)
{
    const auto record = service.instance(id);
    // The first check says which side of the crash won; the second catches a Current that points
    // at another version than the record.
    EXPECT_EQ(record.version, version);
    EXPECT_EQ(runningVersion(record), record.version);
    return record;
}

/// Where the child stops, and what the repair must make of it.
struct CrashPoint {
    // The child compares this as an exact string with what the service reports and dies at the
    // first match.
    std::string step;
    /// Removal: "keep" or "delete" the data. Restore, rollback, update: the version the
    /// record names afterwards (the old one unless the record was saved).
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CrashPoint; failures would otherwise print the object's raw bytes.
void PrintTo(const CrashPoint& point, std::ostream* out)
{
    *out << point.step << " → " << point.expected;
}

std::string testName(const testing::TestParamInfo<CrashPoint>& info)
{
    // Test names must be unique and free of dots. `remove.savedRecord` with `delete` becomes
    // `remove_savedRecord_delete`, and the outcome at the end keeps it apart from the `keep` case
    // of the same step.
    std::string name = info.param.step + "_" + info.param.expected;
    std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class MultiAppRemovalCrash : public testing::TestWithParam<CrashPoint> {};

TEST_P(MultiAppRemovalCrash, IsFinishedWithTheSameDataChoice)
{
    const bool keepData = GetParam().expected == "keep";
    InstanceFixture fixture;
    const Uuid id = fixture.instance.id;
    killAt(fixture.service, keepData ? "remove-keep" : "remove", id, GetParam().step);

    const auto restarted = restart(fixture.service);
    const MultiAppService& service = *restarted;
    EXPECT_FALSE(service.store().instance(id));
    if (keepData) {
        EXPECT_EQ(entryNames(fixture.directory()), std::vector<std::string>{"Data"});
        EXPECT_EQ(readFile(fixture.directory() / "Data/notes.txt"), "my notes");
    } else {
        EXPECT_FALSE(fs::exists(fixture.directory()));
    }
    EXPECT_FALSE(fs::exists(MultiAppInstanceLock::lockFile(service.storageDirectory(), id)));
    // The log has to name the removal wherever the child was stopped.
    EXPECT_THAT(readFile(service.storageDirectory() / "operations.log"),
                testing::HasSubstr("删除实例 Foo（" + id.text() + "）"));

    // The next removal goes through.
    InstanceFixture next;
    next.service.removeInstance(next.instance.id, false, keepData);
    EXPECT_FALSE(next.service.store().instance(next.instance.id));
}

// An interrupted removal is carried forward, not undone: even a kill right after the journal is
// written must end with the record gone. `movedAside` is tried for deleting and `removedEntry` for
// keeping; the other steps are tried for both.
INSTANTIATE_TEST_SUITE_P(Steps, MultiAppRemovalCrash,
                         testing::Values(CrashPoint{"remove.wroteJournal", "delete"},
                                         CrashPoint{"remove.savedRecord", "delete"},
                                         CrashPoint{"remove.movedAside", "delete"},
                                         CrashPoint{"remove.deletedFiles", "delete"},
                                         CrashPoint{"remove.wroteJournal", "keep"},
                                         CrashPoint{"remove.savedRecord", "keep"},
                                         CrashPoint{"remove.removedEntry", "keep"},
                                         CrashPoint{"remove.deletedFiles", "keep"}),
                         testName);

class MultiAppRestoreCrash : public testing::TestWithParam<CrashPoint> {};

TEST_P(MultiAppRestoreCrash, LeavesTheInstanceAsBeforeOrAsTheBackup)
{
    // Backed up at 2.0 with "my notes"; then rolled back to 1.9 and the notes changed.
    InstanceFixture fixture;
    // The backup and the live instance must differ in both version and notes, or the checks could
    // not tell a finished restore from one that was undone.
    const auto taken = fixture.service.backup(fixture.instance, std::nullopt, true);
    (void)fixture.service.rollbackInstance(fixture.instance.id);
    writeFile(fixture.directory() / "Data/notes.txt", "newer notes");
    killAt(fixture.service, "restore-data", taken.id, GetParam().step);

    const auto restarted = restart(fixture.service);
    MultiAppService& service = *restarted;
    const auto record = expectAgreeing(service, fixture.instance.id, GetParam().expected);
    // Data must go with the version: 2.0 with the old notes, 1.9 with the newer ones. A mix would
    // mean that some folders were swapped and others not.
    EXPECT_EQ(readFile(fixture.directory() / "Data/notes.txt"), record.version == "2.0" ? "my notes" : "newer notes");
    EXPECT_TRUE(fs::exists(fixture.directory() / "Config/settings.json"));
    EXPECT_TRUE(fs::exists(fixture.directory() / "Metadata/identity.json"));

    // A backup that says it holds data holds it; the next restore goes through.
    for (const auto& backup : service.store().loadBackups()) {
        if (backup.includesData)
            EXPECT_TRUE(fs::exists(backup.path.path / "Data/notes.txt")) << backup.path.path;
    }
    (void)service.restoreBackup(taken.id, true, false);
    EXPECT_EQ(runningVersion(service.instance(fixture.instance.id)), "2.0");
    EXPECT_EQ(readFile(fixture.directory() / "Data/notes.txt"), "my notes");
    expectNoLitter(service);
}

std::vector<CrashPoint> restorePoints()
{
    // Fifteen cases: four steps before the swap, two for each of four folders, and three after it.
    // The backup steps occur here because a restore first takes a safety backup.
    std::vector<CrashPoint> points{{"backup.copied", "1.9"}, {"backup.renamed", "1.9"},
                                   {"restore.wroteJournal", "1.9"}, {"restore.copied", "1.9"}};
    for (const char* entry : {"Versions", "Metadata", "Config", "Data"}) {
        points.push_back({std::string("restore.movedAside.") + entry, "1.9"});
        points.push_back({std::string("restore.movedIn.") + entry, "1.9"});
    }
    // Current already points at 2.0 here, but the record still says 1.9, so the repair has to turn
    // Current and the swapped folders back. One step later the record is saved and 2.0 stands.
    points.push_back({"restore.switchedCurrent", "1.9"});
    points.push_back({"restore.savedRecord", "2.0"});
    points.push_back({"restore.removedAsides", "2.0"});
    return points;
}

INSTANTIATE_TEST_SUITE_P(Steps, MultiAppRestoreCrash, testing::ValuesIn(restorePoints()), testName);

class MultiAppRollbackCrash : public testing::TestWithParam<CrashPoint> {};

TEST_P(MultiAppRollbackCrash, LeavesRecordAndCurrentAgreeing)
{
    InstanceFixture fixture;
    killAt(fixture.service, "rollback", fixture.instance.id, GetParam().step);

    const auto restarted = restart(fixture.service);
    MultiAppService& service = *restarted;
    const auto record = expectAgreeing(service, fixture.instance.id, GetParam().expected);

    // Shows that the repaired instance can still be rolled back. After `rollback.switchedCurrent`
    // the record says 2.0, so this call must start from 2.0; its target is taken from the result,
    // not fixed here.
    const auto again = service.rollbackInstance(fixture.instance.id);
    EXPECT_EQ(again.oldVersion, record.version);
    EXPECT_EQ(runningVersion(service.instance(fixture.instance.id)), again.newVersion);
}

INSTANTIATE_TEST_SUITE_P(Steps, MultiAppRollbackCrash,
                         testing::Values(CrashPoint{"rollback.switchedCurrent", "2.0"},
                                         CrashPoint{"rollback.savedRecord", "1.9"}),
                         testName);

class MultiAppUpdateCrash : public testing::TestWithParam<CrashPoint> {};

TEST_P(MultiAppUpdateCrash, LeavesRecordAndCurrentAgreeingAndARollbackPoint)
{
    // A clone at 1.0 whose source is now 2.0 (build 200).
    InstanceFixture fixture({"1.0"});
    const fs::path source = fixture.folder / "src/Foo.app";
    makeBundle(source, "com.example.foo", "2.0", "200");
    auto instance = fixture.stored();
    instance.originalBundleIdentifier = "com.example.foo";
    instance.sourceApplicationPath = FileUrl{source, true};
    // The child gets just a UUID and loads the record from the store, so the source path has to be
    // saved before it starts.
    fixture.service.store().upsertInstance(instance);
    killAt(fixture.service, "update", instance.id, GetParam().step);

    const auto restarted = restart(fixture.service);
    MultiAppService& service = *restarted;
    const auto record = expectAgreeing(service, instance.id, GetParam().expected);

    // The next update (to 3.0 when this one went through) keeps what ran before it.
    if (record.version == "2.0")
        makeBundle(source, "com.example.foo", "3.0", "300");
    // Killed at `update.staged`, the record stays at 1.0 and this updates to 2.0; killed at
    // `update.savedRecord`, it says 2.0 and this updates to 3.0. The rollback below must then
    // return to 1.0 or 2.0 respectively.
    EXPECT_EQ(service.applyUpdate(instance.id, false, "cli").state, MultiAppInstanceUpdateState::completed);
    const auto updated = service.instance(instance.id);
    EXPECT_EQ(runningVersion(updated), updated.version);
    EXPECT_TRUE(MultiAppService::versionFolderCarrying(updated, record.version, record.buildVersion))
        << "no rollback point at " << record.version;
    EXPECT_EQ(service.rollbackInstance(instance.id).newVersion, record.version);
}

// Saving the record is the dividing line: `update.switchedCurrent` still ends at 1.0 although
// Current had moved, while `update.savedRecord` ends at 2.0.
INSTANTIATE_TEST_SUITE_P(Steps, MultiAppUpdateCrash,
                         testing::Values(CrashPoint{"update.savedState", "1.0"}, CrashPoint{"backup.copied", "1.0"},
                                         CrashPoint{"backup.renamed", "1.0"}, CrashPoint{"update.backedUp", "1.0"},
                                         CrashPoint{"update.staged", "1.0"}, CrashPoint{"update.movedIn", "1.0"},
                                         CrashPoint{"update.switchedCurrent", "1.0"},
                                         CrashPoint{"update.savedRecord", "2.0"}, CrashPoint{"update.pruned", "2.0"}),
                         testName);

} // namespace
} // namespace tessra::test
