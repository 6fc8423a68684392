#include "TessraBuiltins/MultiApp/Identity/MultiAppIdentityEngine.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppUpdater.h"
#include "tests/TessraBuiltins/MultiAppIdentity/IdentityFixtures.h"
#include "tests/TessraBuiltins/MultiAppUpdates/UpdateFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using State = MultiAppInstanceUpdateState;

class MultiAppApplyUpdate : public testing::Test, protected UpdateFixture {
protected:
    /// An updater whose process check says `running` and whose backup records its calls.
    MultiAppUpdater updater(bool running = false)
    {
        return MultiAppUpdater(service(), {[running](const MultiAppInstance&) { return running; },
                                           [this](const MultiAppInstance& instance) {
                                               ++backups;
                                               MultiAppBackupRecord record{};
                                               record.path = FileUrl{data() / "Backups" / instance.id.text() / "b", true};
                                               return record;
                                           }});
    }

    fs::path current(const MultiAppInstance& instance) const
    {
        return *MultiAppService::currentVersionDirectory(instance.instanceDirectory.path);
    }

    template <class Call>
    std::string errorOf(Call call)
    {
        try {
            call();
        } catch (const MultiAppError& error) {
            return error.errorDescription();
        }
        return "no error";
    }

    int backups = 0;
};

void age(const fs::path& folder, std::time_t seconds)
{
    const utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(folder.c_str(), &times), 0);
}

TEST_F(MultiAppApplyUpdate, AnUpdateSwitchesToTheNewCopyAndKeepsTheOldForRollback)
{
    setSource("1.1", "110").teamIdentifier = "TEAM";
    const auto clone = addClone("Work", "1.0", "100");
    const fs::path versions = clone.instanceDirectory.path / "Versions";
    age(versions / "1.0-100", 1'700'000'300);
    for (const auto& [name, when] : std::vector<std::pair<std::string, std::time_t>>{{"0.8", 1'700'000'100}, {"0.9", 1'700'000'200}}) {
        makeBundle(versions / name / "Foo.app", UpdateFixture::kOriginal, name, "1");
        age(versions / name, when);
    }

    const auto record = updater().applyUpdate(clone.id, false, "page");
    EXPECT_EQ(record.state, State::completed);
    EXPECT_EQ(record.oldVersion, "1.0");
    EXPECT_EQ(record.newBuildVersion, "110");
    EXPECT_EQ(backups, 1);
    ASSERT_TRUE(record.backupPath);
    EXPECT_EQ(current(clone), versions / "1.1-110");
    EXPECT_EQ(infoText(versions / "1.1-110/Foo.app", "CFBundleIdentifier"), clone.instanceBundleIdentifier);
    EXPECT_TRUE(fs::exists(versions / "1.0-100/Foo.app"));
    EXPECT_FALSE(fs::exists(versions / "0.8"));
    EXPECT_FALSE(fs::exists(versions / "0.9"));
    EXPECT_FALSE(fs::exists(record.stagingPath->path / "Foo.app"));

    const auto stored = this->stored(clone.id);
    EXPECT_EQ(stored.version, "1.1");
    EXPECT_EQ(stored.sourceBuildVersion, "110");
    EXPECT_EQ(stored.sourceTeamIdentifier, "TEAM");
    EXPECT_EQ(stored.updateState, State::completed);
    EXPECT_EQ(stored.notes.back(), "已使用临时签名");
    EXPECT_EQ(service().store().loadUpdates(), std::vector<MultiAppUpdateRecord>{record});
    const auto tasks = service().store().loadTasks();
    ASSERT_EQ(tasks.size(), 1U);
    EXPECT_EQ(tasks[0].source, "page");
    EXPECT_EQ(tasks[0].message, "更新到 1.1");
    EXPECT_NE(logText().find("] 更新实例 Work 1.0 → 1.1\n"), std::string::npos);
}

TEST_F(MultiAppApplyUpdate, TheFolderCurrentNamesIsNeverReplacedAndAnotherIsOnlyOnceTheUpdateStands)
{
    setSource("1.1", "110");
    // A copy made under the name the new version gets, still the one in use.
    const auto clone = addClone("Work", "1.0", "100", "1.1-110");
    const fs::path versions = clone.instanceDirectory.path / "Versions";
    writeFile(versions / "1.1-110-2/stale", "left over");
    service().updateConfig([](MultiAppConfig& config) { config.keepVersions = 10; });

    (void)updater().applyUpdate(clone.id, false, "cli");
    EXPECT_EQ(current(clone), versions / "1.1-110-3");
    EXPECT_EQ(infoText(versions / "1.1-110/Foo.app", "CFBundleShortVersionString"), "1.0");
    EXPECT_TRUE(fs::exists(versions / "1.1-110-2/stale"));

    // Now the new version's name is another folder: it is replaced, with nothing hidden left.
    auto moved = stored(clone.id);
    moved.version = "1.0";
    service().store().upsertInstance(moved);
    MultiAppService::switchCurrent(versions / "1.1-110-2", clone.instanceDirectory.path);
    makeBundle(versions / "1.1-110-2/Foo.app", clone.instanceBundleIdentifier, "1.0", "100");
    (void)updater().applyUpdate(clone.id, false, "cli");
    EXPECT_EQ(current(clone), versions / "1.1-110");
    EXPECT_EQ(infoText(versions / "1.1-110/Foo.app", "CFBundleShortVersionString"), "1.1");
    for (const auto& entry : fs::directory_iterator(versions))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(MultiAppApplyUpdate, AFailureAfterTheStartLeavesTheInstanceOnItsVersion)
{
    const struct {
        const char* what;
        std::function<void(UpdateFixture&)> arrange;
        std::string error;
    } cases[] = {
        {"re-signing fails", [](UpdateFixture& f) { f.standIns().signingError = MultiAppError::signingFailed("codesign 失败"); },
         "签名失败：codesign 失败"},
        {"source identifier changed", [](UpdateFixture& f) { f.setSource("1.1", "110", "com.example.other"); },
         "更新失败：原版应用的 Bundle ID 已变化（期望 com.example.foo），已停止更新。"},
        {"executable missing", [](UpdateFixture& f) { fs::remove(f.sourcePath() / "Contents/MacOS/run"); },
         "更新失败：Staging 副本缺少主程序。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateFixture fixture;
        fixture.setSource("1.1", "110");
        const auto clone = fixture.addClone("Work", "1.0", "100");
        const fs::path versions = clone.instanceDirectory.path / "Versions";
        writeFile(versions / "1.1-110/kept", "an earlier copy of that name");
        c.arrange(fixture);
        const auto before = snapshot(clone.instanceDirectory.path);

        MultiAppUpdater updater(fixture.service(), {{}, [&](const MultiAppInstance&) {
            MultiAppBackupRecord backup{};
            backup.path = FileUrl{fixture.data() / "Backups/b", true};
            return backup;
        }});
        try {
            (void)updater.applyUpdate(clone.id, false, "cli");
            ADD_FAILURE() << "no error";
        } catch (const MultiAppError& error) {
            EXPECT_EQ(error.errorDescription(), c.error);
        }
        EXPECT_EQ(snapshot(clone.instanceDirectory.path), before);
        auto expected = clone;
        const auto stored = fixture.stored(clone.id);
        expected.updateState = State::failed;
        expected.updatedAt = stored.updatedAt;
        EXPECT_EQ(stored, expected);
        const auto updates = fixture.service().store().loadUpdates();
        ASSERT_EQ(updates.size(), 1U);
        EXPECT_EQ(updates[0].state, State::failed);
        EXPECT_EQ(updates[0].errorMessage, c.error);
        EXPECT_FALSE(fs::exists(updates[0].stagingPath->path));
        ASSERT_EQ(fixture.service().store().loadTasks().size(), 1U);
        EXPECT_EQ(fixture.service().store().loadTasks()[0].status, MultiAppTaskStatus::failed);
        EXPECT_NE(fixture.logText().find("更新实例 Work 失败：" + c.error), std::string::npos);
    }
}

TEST_F(MultiAppApplyUpdate, AFailedFinalWriteSwitchesBackAndPutsTheReplacedFolderBack)
{
    setSource("1.1", "110");
    const auto clone = addClone("Work", "1.0", "100");
    const fs::path versions = clone.instanceDirectory.path / "Versions";
    writeFile(versions / "1.1-110/kept", "an earlier copy of that name");
    // The record goes while the copy is signed, so the final write finds nothing to change.
    standIns().duringSigning = [&] { MultiAppStore(data()).removeInstance(clone.id); };
    const auto before = snapshot(clone.instanceDirectory.path);

    EXPECT_EQ(errorOf([&] { (void)updater().applyUpdate(clone.id, false, "cli"); }), "未找到目标：实例 " + clone.id.text());
    EXPECT_EQ(snapshot(clone.instanceDirectory.path), before);
    EXPECT_FALSE(service().store().instance(clone.id));
    EXPECT_EQ(service().store().loadUpdates().at(0).state, State::failed);
}

TEST_F(MultiAppApplyUpdate, RefusalsAndADryRunWriteNothing)
{
    setSource("1.1", "110");
    const auto clone = addClone("Work", "1.0", "100");
    MultiAppInstance isolated = instanceRecord("Iso", 0, folder());
    isolated.engine = MultiAppEngine::isolated;
    service().store().upsertInstance(isolated);
    const auto before = snapshot(data());

    EXPECT_EQ(errorOf([&] { (void)updater(true).applyUpdate(clone.id, false, "cli"); }),
              "更新失败：实例正在运行，请先退出后再更新。不会强制结束进程。");
    EXPECT_EQ(errorOf([&] { (void)updater().applyUpdate(isolated.id, false, "cli"); }),
              "不兼容：独立实例 引擎直接使用原版应用，无需同步应用文件。");
    EXPECT_EQ(errorOf([&] { (void)updater().rebundleInstance(isolated.id); }),
              "不兼容：独立实例 引擎没有可重建的应用副本。");
    EXPECT_EQ(errorOf([&] { (void)updater(true).rebundleInstance(clone.id); }),
              "任务仍在运行：实例正在运行，请先退出后再重建身份。");
    {
        const MultiAppInstanceLock held(data(), clone.id);
        for (auto call : std::vector<std::function<void()>>{[&] { (void)updater().applyUpdate(clone.id, false, "cli"); },
                                                           [&] { (void)updater().rebundleInstance(clone.id); }})
            EXPECT_EQ(errorOf(call), "任务仍在运行：该实例正有其他操作进行中，请稍后再试。");
    }
    const auto dryRun = updater().applyUpdate(clone.id, true, "cli");
    EXPECT_EQ(dryRun.state, State::readyToSwitch);
    EXPECT_EQ(dryRun.stagingPath->path.parent_path(), data() / "Staging");
    EXPECT_EQ(backups, 0);
    auto after = snapshot(data());
    std::erase_if(after, [](const auto& entry) { return entry.first.starts_with("Staging/."); });
    EXPECT_EQ(after, before);
}

TEST_F(MultiAppApplyUpdate, ACurrentInstanceIsRecordedUpToDateWithoutACopy)
{
    setSource("1.0", "100");
    auto clone = addClone("Work", "1.0", "100");
    clone.updateState = State::updateAvailable;
    service().store().upsertInstance(clone);
    service().updateConfig([](MultiAppConfig& config) { config.autoBackupBeforeUpdate = false; });

    const auto record = updater().applyUpdate(clone.id, true, "cli");
    EXPECT_EQ(record.state, State::upToDate);
    EXPECT_FALSE(record.stagingPath);
    EXPECT_EQ(service().store().loadUpdates().size(), 1U);
    EXPECT_EQ(stored(clone.id).updateState, State::upToDate);
    EXPECT_TRUE(service().store().loadTasks().empty());
}

TEST_F(MultiAppApplyUpdate, WithoutAutomaticBackupsNoneIsTaken)
{
    setSource("1.1", "110");
    const auto clone = addClone("Work", "1.0", "100");
    service().updateConfig([](MultiAppConfig& config) { config.autoBackupBeforeUpdate = false; });
    const auto record = updater().applyUpdate(clone.id, false, "cli");
    EXPECT_EQ(record.state, State::completed);
    EXPECT_FALSE(record.backupPath);
    EXPECT_EQ(backups, 0);
}

TEST_F(MultiAppApplyUpdate, RebundlingGivesALegacyCloneItsOwnIdentityInNumberedFolders)
{
    auto clone = addClone("Work", "1.0", "100", {}, UpdateFixture::kOriginal);
    clone.instanceBundleIdentifier = UpdateFixture::kOriginal;
    service().store().upsertInstance(clone);
    const std::string generated = MultiAppIdentityEngine::generatedBundleIdentifier(UpdateFixture::kOriginal, clone.id);
    const fs::path versions = clone.instanceDirectory.path / "Versions";

    for (const char* folder : {"1.0-100-tessra", "1.0-100-tessra-2", "1.0-100-tessra-3"}) {
        SCOPED_TRACE(folder);
        const auto changed = updater().rebundleInstance(clone.id);
        EXPECT_EQ(changed.instanceBundleIdentifier, generated);
        EXPECT_EQ(changed.updateState, State::upToDate);
        EXPECT_EQ(changed, stored(clone.id));
        EXPECT_EQ(current(clone), versions / folder);
        EXPECT_EQ(infoText(versions / folder / "Foo.app", "CFBundleIdentifier"), generated);
    }
    EXPECT_TRUE(service().store().loadUpdates().empty());
    EXPECT_EQ(service().store().loadTasks().size(), 3U);
    EXPECT_NE(logText().find("重建实例身份 Work → " + generated), std::string::npos);
    for (const auto& entry : fs::directory_iterator(data() / "Staging"))
        EXPECT_EQ(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(MultiAppApplyUpdate, RebundlingKeepsAnOwnIdentifierAndAFailureLeavesTheRecord)
{
    const auto clone = addClone("Work", "1.0", "100");
    EXPECT_EQ(updater().rebundleInstance(clone.id).instanceBundleIdentifier, clone.instanceBundleIdentifier);

    const auto before = stored(clone.id);
    standIns().signingError = MultiAppError::signingFailed("codesign 失败");
    EXPECT_EQ(errorOf([&] { (void)updater().rebundleInstance(clone.id); }), "签名失败：codesign 失败");
    EXPECT_EQ(stored(clone.id), before);
    EXPECT_EQ(current(clone), clone.instanceDirectory.path / "Versions/1.0-100-tessra");

    // With no complete copy left, nothing can stand in for the one Current names.
    fs::remove_all(clone.instanceDirectory.path / "Versions/1.0-100-tessra/Foo.app");
    fs::remove_all(clone.instanceDirectory.path / "Versions/1.0-100/Foo.app");
    EXPECT_EQ(errorOf([&] { (void)updater().rebundleInstance(clone.id); }),
              "未找到目标：实例应用不存在：" + clone.applicationPath.path.string());
}

} // namespace
} // namespace tessra::test
