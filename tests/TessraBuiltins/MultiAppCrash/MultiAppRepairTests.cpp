/*
 * Builds by hand the leftovers of interrupted operations and checks what the repair removes, puts
 * back or leaves alone, without killing a process. Most cases plant files, records or a removal
 * journal in a fixture's data directory, then call MultiAppRepair or an ordinary service
 * operation, which repairs its own instance first. A held LockHolder stands for an operation still
 * at work, whose instance the repair must not touch. The last tests cover neighbouring rules:
 * which version folders pruning and rollback count, and what a safety backup says of its data.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppRemovalJournal.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppRepair.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "tests/TessraBuiltins/MultiAppBackups/BackupFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

// A missing log reads as empty text, so a check for a message fails on the message itself.
std::string operationsLog(const MultiAppService& service)
{
    const fs::path log = service.storageDirectory() / "operations.log";
    return fs::exists(log) ? readFile(log) : "";
}

TEST(MultiAppRepair, RemovesWhatNoOperationOwnsAndKeepsWhatTheUserMade)
{
    InstanceFixture fixture;
    const fs::path data = fixture.service.storageDirectory();
    const fs::path dir = fixture.directory();
    const std::string id = fixture.instance.id.text();
    const std::string tag = Uuid::random().text();

    // Removed: a backup cut off while copying, work copies, asides a restore or an update
    // left, half-made and half-removed instance folders, temporary files of the store.
    const std::vector<fs::path> litter{
        data / "Backups" / id / ".20260105-203015.partial",
        data / "Staging" / (id + "-1767645015-3F2A"),
        data / "Staging" / ("rebundle-" + id + "-3F2A"),
        data / "Staging" / ("restore-" + tag),
        dir / (".Data.replaced-" + tag),
        dir / "Versions/.2.0.replaced-3F2A",
        data / "Instances" / Uuid::random().text(),
        data / "Instances" / ("." + Uuid::random().text() + ".removing"),
        data / (".instances.json." + tag + ".tmp"),
    };
    for (const auto& path : litter) {
        // The store's temporary files are plain files; the other entries are folders, given nested
        // content so that removing them has to work on a tree that is not empty.
        if (path.extension() == ".tmp")
            writeFile(path, "{");
        else
            writeFile(path / "Versions/1.0/Foo.app/Contents/Info.plist", "partial");
    }
    // This aside holds a whole bundle, yet it must go because `Versions/2.0` is still in place.
    // Compare Config below, whose aside is the one copy left.
    makeScriptApplication(dir / "Versions/.2.0.replaced-3F2A", "Foo.app", "com.example.foo.tessra.1", "Foo", "2.0");
    // Put back: the aside of a Config folder that is missing.
    fs::rename(dir / "Config", dir / (".Config.replaced-" + tag));
    // Kept: what a removal keeping data left, a folder being made, a complete backup
    // folder, files of others that look alike.
    const fs::path keptData = data / "Instances" / Uuid::random().text();
    // No record names this folder, just like the random one in `litter`; the Data inside is what
    // makes the difference.
    writeFile(keptData / "Data/kept.txt", "mine");
    const Uuid making = Uuid::random();
    writeFile(data / "Instances" / making.text() / "Versions/x", "");
    // The lock marks the folder as being made. It must be taken before the repair runs and is held
    // to the end of the test; the folder has no record and no Data to protect it.
    const LockHolder creating(data, making);
    const std::vector<fs::path> kept{
        keptData / "Data/kept.txt",
        data / "Instances" / making.text(),
        data / "Backups" / id / "20260105-203015/manifest.json",
        data / (".launcher-groups.json." + tag + ".tmp"),
        data / ".instances.json.not-a-uuid.tmp",
        data / "Staging/notes.txt",
    };
    for (const auto& path : kept) {
        // Skips what was set up above; `making` is a folder, so it cannot be written as a file.
        if (!fs::exists(path))
            writeFile(path, "kept");
    }

    MultiAppRepair(fixture.service).run();

    const std::string log = operationsLog(fixture.service);
    for (const auto& path : litter) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_THAT(log, testing::HasSubstr("修复：移除 " + path.string())) << path;
    }
    for (const auto& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
    // The text matches the fixture's settings, so Config came back from its aside and was not
    // created anew.
    EXPECT_EQ(readFile(dir / "Config/settings.json"), "{\"theme\": \"dark\"}");
    EXPECT_EQ(readFile(dir / "Data/notes.txt"), "my notes");
    EXPECT_TRUE(MultiAppService::isCompleteVersionFolder(fixture.instance, dir / "Versions/2.0"));
    EXPECT_EQ(fixture.service.instances().size(), 1U);
}

TEST(MultiAppRepair, PointsCurrentAtTheRecordsVersionAndFailsUpdatesNothingCarriesOn)
{
    InstanceFixture fixture;
    // An empty version folder with Current pointing at it, while the record still says 2.0: the
    // state of an update cut off after the switch.
    fs::create_directories(fixture.directory() / "Versions/2.1");
    MultiAppService::switchCurrent(fixture.directory() / "Versions/2.1", fixture.directory());
    auto stuck = fixture.stored();
    stuck.updateState = MultiAppInstanceUpdateState::signing;
    fixture.service.store().upsertInstance(stuck);

    // A second instance in the same kind of state, but with its lock held during the first repair,
    // as if its update were still running.
    InstanceFixture busy;
    auto running = busy.stored();
    running.updateState = MultiAppInstanceUpdateState::updating;
    busy.service.store().upsertInstance(running);
    {
        const LockHolder updating(busy.service.storageDirectory(), busy.instance.id);
        MultiAppRepair(busy.service).run();
        EXPECT_EQ(busy.stored().updateState, MultiAppInstanceUpdateState::updating);
    }

    // `fixture` has no lock holder, so its `signing` state is taken as abandoned and becomes
    // `failed`, and Current goes back to 2.0.
    MultiAppRepair(fixture.service).run();
    EXPECT_EQ(MultiAppService::currentVersionDirectory(fixture.directory()), fixture.directory() / "Versions/2.0");
    EXPECT_EQ(fixture.stored().updateState, MultiAppInstanceUpdateState::failed);
    EXPECT_THAT(operationsLog(fixture.service), testing::HasSubstr("的更新停在 signing，已标记为 failed"));

    // The next operation on the instance does the same first.
    (void)busy.service.backupInstance(busy.instance.id, std::nullopt, false);
    EXPECT_EQ(busy.stored().updateState, MultiAppInstanceUpdateState::failed);
}

TEST(MultiAppRepair, AnOperationFirstFinishesAnInterruptedRemovalOfItsInstance)
{
    InstanceFixture fixture;
    const Uuid id = fixture.instance.id;
    const fs::path data = fixture.service.storageDirectory();
    // The journal is written while the record and files are still whole, as after a kill at
    // `remove.wroteJournal`. The `false` asks for the data to go too.
    MultiAppRemovalJournal{fixture.stored(), false}.write(data);

    // The rollback finishes the removal before it looks for the instance, and so reports it as not
    // found.
    EXPECT_EQ(errorText([&] { (void)fixture.service.rollbackInstance(id); }), "未找到目标：实例 " + id.text());
    EXPECT_FALSE(fixture.service.store().instance(id));
    EXPECT_FALSE(fs::exists(fixture.directory()));
    EXPECT_FALSE(fs::exists(MultiAppRemovalJournal::file(data, id)));
    EXPECT_FALSE(fs::exists(MultiAppInstanceLock::lockFile(data, id)));
    EXPECT_EQ(fixture.removedApplets, std::vector<Uuid>{id});
}

TEST(MultiAppRepair, RunsOncePerProgramOffTheCallingThread)
{
    TemporaryDirectory folder;
    const fs::path first = folder / "first";
    const fs::path second = folder / "second";
    const std::string leftover = "." + std::string("tasks.json.") + Uuid::random().text() + ".tmp";
    writeFile(first / leftover, "{");
    writeFile(second / leftover, "{");

    MultiAppRepair::startOnce(first);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{5};
    // The repair runs on another thread, so the test polls every 10 ms and gives up after 5
    // seconds; the check after the loop decides.
    while (fs::exists(first / leftover) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    EXPECT_FALSE(fs::exists(first / leftover));

    MultiAppRepair::startOnce(second);
    // That nothing happens can be shown only by waiting a while. The file in `second` must outlast
    // the wait because the one start was spent on `first`.
    std::this_thread::sleep_for(std::chrono::milliseconds{200});
    EXPECT_TRUE(fs::exists(second / leftover));
}

TEST(MultiAppVersions, PruningKeepsTheRecordsVersionAndTheRollbackPointBelowIt)
{
    // Newest first: two empty folders an update cut off, 2.0 (the record's), 1.0, 0.9.
    InstanceFixture fixture({"0.9", "1.0", "2.0"});
    for (const char* name : {"2.1", "2.2"}) {
        fs::create_directories(fixture.directory() / "Versions" / name);
        // `name[2]` is the digit after the dot, so 2.2 gets a time 3600 later than 2.1 and sorts
        // first.
        setTime(fixture.directory() / "Versions" / name, name[2] == '1' ? 1'800'000'000 : 1'800'003'600);
    }
    MultiAppService::pruneVersions(fixture.stored(), 2);
    std::vector<std::string> left;
    for (const auto& folder : MultiAppService::versionDirectories(fixture.stored()))
        left.push_back(folder.filename().string());
    // Asked for 2, pruning leaves four of the five folders: 2.0 and 1.0 stay although two newer
    // folders exist, and 0.9 alone goes.
    EXPECT_EQ(left, (std::vector<std::string>{"2.2", "2.1", "2.0", "1.0"}));
}

TEST(MultiAppRollback, PassesOverEmptyOrHalfMadeFolders)
{
    InstanceFixture fixture;
    fs::create_directories(fixture.directory() / "Versions/2.1");
    // The empty folder gets an explicit time so that its place in the order does not depend on how
    // fast the fixture was built.
    setTime(fixture.directory() / "Versions/2.1", 1'800'000'000);
    EXPECT_EQ(fixture.service.rollbackInstance(fixture.instance.id).newVersion, "1.9");

    InstanceFixture broken;
    // Without its executable 1.9 is no longer a complete bundle. The rollback must refuse before
    // it switches, which the check on Current confirms.
    fs::remove(broken.directory() / "Versions/1.9/Foo.app/Contents/MacOS/run");
    EXPECT_EQ(errorText([&] { (void)broken.service.rollbackInstance(broken.instance.id); }),
              "回滚失败：旧版本应用结构不完整，无法回滚。");
    EXPECT_EQ(MultiAppService::currentVersionDirectory(broken.directory()), broken.directory() / "Versions/2.0");
}

TEST(MultiAppRestore, TheSafetyBackupSaysItHoldsDataOnlyWhenItDoes)
{
    InstanceFixture fixture;
    const auto taken = fixture.service.backup(fixture.instance, std::nullopt, false);
    // Data is deleted after the first backup, so the safety backup taken by the restore finds none
    // to copy.
    fs::remove_all(fixture.directory() / "Data");
    const auto result = fixture.service.restoreBackup(taken.id, false, false);
    const auto records = fixture.service.store().loadBackups();
    // Stops the test here on a wrong count, since `records[1]` below would otherwise read past the
    // end. The safety backup is expected second, after `taken`.
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1].path, *result.safetyBackupPath);
    EXPECT_FALSE(records[1].includesData);
}

} // namespace
} // namespace tessra::test
