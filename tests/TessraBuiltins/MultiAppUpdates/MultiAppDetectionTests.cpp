#include "TessraBuiltins/MultiApp/Service/MultiAppUpdater.h"
#include "tests/TessraBuiltins/MultiAppUpdates/UpdateFixtures.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using State = MultiAppInstanceUpdateState;

// Source and clone both start at 1.0 (100) and a case then moves one side. A difference in either
// direction counts: a source that drops to 0.9 still flags the clone at 1.0, with two reasons. A
// digest the instance never recorded gives no reason, because there is nothing to compare the new
// one with.
TEST(MultiAppDetection, EachChangeOfTheSourceIsAReason)
{
    const struct {
        const char* what;
        std::function<void(MultiAppInstance&)> record;
        std::function<void(MultiAppApplication&)> source;
        std::vector<std::string> reasons;
    } cases[] = {
        {"unchanged", [](auto&) {}, [](auto&) {}, {}},
        {"version", [](auto&) {}, [](auto& a) { a.version = "0.9"; },
         {"原版版本号变化：1.0 → 0.9", "实例应用版本落后：1.0 → 0.9"}},
        {"build", [](auto&) {}, [](auto& a) { a.buildVersion = "101"; }, {"Build 版本变化：100 → 101"}},
        {"team gone", [](auto& i) { i.sourceTeamIdentifier = "TEAM1"; }, [](auto&) {}, {"Team ID 变化：TEAM1 → 无"}},
        {"team new", [](auto&) {}, [](auto& a) { a.teamIdentifier = "TEAM2"; }, {"Team ID 变化：无 → TEAM2"}},
        {"executable", [](auto& i) { i.sourceExecutableSHA256 = std::string(64, 'a'); },
         [](auto& a) { a.executableSHA256 = std::string(64, 'b'); }, {"主程序内容变化"}},
        {"no recorded digest", [](auto&) {}, [](auto& a) { a.executableSHA256 = std::string(64, 'b'); }, {}},
        {"instance behind", [](auto& i) { i.version = "0.8"; }, [](auto&) {}, {"实例应用版本落后：0.8 → 1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateFixture fixture;
        // setSource returns the scanner's own entry, so the edit changes what the next inspection
        // reports while the Info.plist on disk stays at 1.0 (100).
        c.source(fixture.setSource("1.0", "100"));
        MultiAppInstance clone = fixture.addClone("A", "1.0", "100");
        c.record(clone);
        // addClone has already stored the record and returned a copy; the edited copy replaces it
        // under the same id.
        fixture.service().store().upsertInstance(clone);

        const auto detections = fixture.service().checkUpdates();
        if (c.reasons.empty()) {
            EXPECT_TRUE(detections.empty());
            EXPECT_EQ(fixture.stored(clone.id).updateState, State::upToDate);
            continue;
        }
        // Fatal on purpose: the lines below index the first detection, which must exist.
        ASSERT_EQ(detections.size(), 1U);
        EXPECT_EQ(detections[0].changeReasons, c.reasons);
        EXPECT_EQ(detections[0].affectedInstanceIDs, std::vector<Uuid>{clone.id});
        EXPECT_EQ(fixture.stored(clone.id).updateState, State::updateAvailable);
    }
}

// Two clones are behind and the third already matches the source, so it shares the path but is not
// listed as affected.
TEST(MultiAppDetection, ClonesOfOneSourceShareOneDetectionInspectedOnce)
{
    UpdateFixture fixture;
    fixture.setSource("1.1", "110");
    const auto first = fixture.addClone("A", "1.0", "100");
    const auto second = fixture.addClone("B", "1.0", "100");
    const auto current = fixture.addClone("C", "1.1", "110");
    MultiAppInstance isolated = instanceRecord("D", 0, fixture.folder());
    isolated.engine = MultiAppEngine::isolated;
    // Starts as failed so that the upToDate expected at the end can only come from the check
    // itself.
    isolated.updateState = State::failed;
    fixture.service().store().upsertInstance(isolated);

    const auto detections = fixture.service().checkUpdates();
    ASSERT_EQ(detections.size(), 1U);
    EXPECT_EQ(detections[0].name, "Foo");
    EXPECT_EQ(detections[0].previousVersion, "1.0");
    EXPECT_EQ(detections[0].currentBuildVersion, "110");
    // Both outdated clones give these same three reasons, yet the shared detection lists each
    // once.
    EXPECT_EQ(detections[0].changeReasons,
              (std::vector<std::string>{"原版版本号变化：1.0 → 1.1", "Build 版本变化：100 → 110", "实例应用版本落后：1.0 → 1.1"}));
    EXPECT_EQ(detections[0].affectedInstanceIDs, (std::vector<Uuid>{first.id, second.id}));
    // Three clones point at one source path and the scanner is asked once; an inspection per
    // instance would raise this count.
    EXPECT_EQ(fixture.standIns().inspections, 1);
    EXPECT_EQ(fixture.stored(first.id).updateState, State::updateAvailable);
    EXPECT_EQ(fixture.stored(current.id).updateState, State::upToDate);
    EXPECT_EQ(fixture.stored(isolated.id).updateState, State::upToDate);
}

// setSource is not called, so the scanner finds nothing at the clone's source path. With no
// application record to take a name or versions from, the detection falls back to the bundle
// identifier and the "unknown" text.
TEST(MultiAppDetection, AMissingSourceFailsItsInstancesUnderTheBundleIdentifier)
{
    UpdateFixture fixture;
    const auto clone = fixture.addClone("A", "1.0", "100");
    const auto detections = fixture.service().checkUpdates();
    ASSERT_EQ(detections.size(), 1U);
    EXPECT_EQ(detections[0].name, UpdateFixture::kOriginal);
    EXPECT_EQ(detections[0].currentVersion, "未知");
    EXPECT_EQ(detections[0].currentBuildVersion, "未知");
    EXPECT_EQ(detections[0].changeReasons, std::vector<std::string>{"原版应用未找到"});
    EXPECT_EQ(fixture.stored(clone.id).updateState, State::failed);
}

// Plain text order would put "App 10" first, as '1' sorts before '9', and so would the order of
// insertion. The expected result needs the digits compared as numbers, 9 before 10.
TEST(MultiAppDetection, DetectionsComeInNaturalNameOrder)
{
    UpdateFixture fixture;
    for (const char* name : {"App 10", "App 9"}) {
        // Each clone needs its own source path, since clones of one source are merged into a
        // single detection.
        const fs::path path = fixture.folder() / name / "Foo.app";
        auto clone = fixture.addClone(name, "1.0", "100");
        clone.sourceApplicationPath = FileUrl{path, true};
        fixture.service().store().upsertInstance(clone);
        makeBundle(path, UpdateFixture::kOriginal, "2.0", "100");
        auto application = RecordSamples<MultiAppApplication>::minimal();
        application.name = name;
        application.version = "2.0";
        application.buildVersion = "100";
        fixture.standIns().applications[path.string()] = application;
    }
    const auto detections = fixture.service().checkUpdates();
    ASSERT_EQ(detections.size(), 2U);
    EXPECT_EQ(detections[0].name, "App 9");
    EXPECT_EQ(detections[1].name, "App 10");
}

// The hook writes to the same data directory from a second store while checkUpdates is under way.
// Saving back a list loaded before the inspection would drop the new record and undo the rename.
TEST(MultiAppDetection, RecordsChangedWhileItInspectsAreKept)
{
    UpdateFixture fixture;
    fixture.setSource("1.1", "110");
    const auto clone = fixture.addClone("A", "1.0", "100");
    const auto renamed = fixture.addClone("B", "1.0", "100");
    const MultiAppInstance created = instanceRecord("new", 0, fixture.folder());
    fixture.standIns().duringInspect = [&] {
        // Another service on the directory, as the other program would be.
        MultiAppStore other(fixture.data());
        other.upsertInstance(created);
        auto record = *other.instance(renamed.id);
        record.name = "B renamed";
        other.upsertInstance(record);
        fixture.standIns().duringInspect = nullptr;
    };

    (void)fixture.service().checkUpdates();
    const auto records = fixture.service().store().loadInstances();
    ASSERT_EQ(records.size(), 3U);
    // Compared as a whole record: the check may neither lose nor alter an instance that appeared
    // while it ran.
    EXPECT_EQ(fixture.stored(created.id), created);
    EXPECT_EQ(fixture.stored(renamed.id).name, "B renamed");
    // Name and state come from different writers, so both surviving shows that the check merges
    // its state into the current record.
    EXPECT_EQ(fixture.stored(renamed.id).updateState, State::updateAvailable);
    EXPECT_EQ(fixture.stored(clone.id).updateState, State::updateAvailable);
}

TEST(MultiAppDetection, AnUnreadableInstanceFileIsLeftAsItIsAndNoneMakesAnEmptyOne)
{
    UpdateFixture fixture;
    EXPECT_TRUE(fixture.service().checkUpdates().empty());
    ASSERT_TRUE(fs::exists(fixture.data() / "instances.json"));
    EXPECT_TRUE(fixture.service().store().loadInstances().empty());

    // Replaces the valid empty list with text that does not parse. The check must then leave the
    // bytes alone, because writing an empty list over them would destroy records that might still
    // be recovered.
    writeFile(fixture.data() / "instances.json", "{ not json");
    EXPECT_TRUE(fixture.service().checkUpdates().empty());
    EXPECT_EQ(readFile(fixture.data() / "instances.json"), "{ not json");
}

// Covers four situations: a clone behind the source, a running one, a matching one and an isolated
// instance. The first alone can be applied.
TEST(MultiAppUpdatePlans, ItemsSayWhatCanBeAppliedAndWhy)
{
    UpdateFixture fixture;
    fixture.setSource("1.1", "110");
    fixture.service().store().saveApplications({fixture.standIns().applications.begin()->second});
    const auto behind = fixture.addClone("A", "1.0", "100");
    const auto running = fixture.addClone("B", "1.1", "110");
    const auto current = fixture.addClone("C", "1.1", "110");
    MultiAppInstance isolated = instanceRecord("D", 0, fixture.folder());
    isolated.engine = MultiAppEngine::isolated;
    isolated.originalBundleIdentifier = UpdateFixture::kOriginal;
    fixture.service().store().upsertInstance(isolated);

    // The first callback decides which instance counts as running, here B alone.
    MultiAppUpdater updater(fixture.service(), {[&](const MultiAppInstance& i) { return i.id == running.id; }, {}});
    const auto plan = updater.updatePlan(UpdateFixture::kOriginal);
    EXPECT_EQ(plan.applicationName, "Foo");
    EXPECT_EQ(plan.currentVersion, "1.1");
    EXPECT_EQ(plan.targetVersion, "1.1");
    EXPECT_TRUE(plan.warnings.empty());
    ASSERT_EQ(plan.items.size(), 4U);
    // Keyed by id, so the order of the plan's items does not matter. B already matches the source
    // at 1.1 (110), yet its one expected warning is about running, which therefore takes
    // precedence over "already up to date".
    const std::map<std::string, std::pair<bool, std::vector<std::string>>> expected{
        {behind.id.text(), {true, {}}},
        {running.id.text(), {false, {"实例正在运行，需要先退出才能更新。不会强制结束进程。"}}},
        {current.id.text(), {false, {"实例已与原版版本一致。"}}},
        {isolated.id.text(), {false, {"独立实例 直接使用原版应用，无需同步应用文件。"}}},
    };
    for (const auto& item : plan.items) {
        SCOPED_TRACE(item.instanceName);
        EXPECT_EQ(item.canApply, expected.at(item.instanceID.text()).first);
        EXPECT_EQ(item.warnings, expected.at(item.instanceID.text()).second);
        EXPECT_EQ(item.isRunning, item.instanceID == running.id);
        // A clone lists its seven operations even when it cannot be applied; an isolated instance
        // has no application files to sync and lists none.
        EXPECT_EQ(item.operations.size(), item.engine == MultiAppEngine::clone ? 7U : 0U);
    }
}

// An application without instances still yields a plan, with a warning and no items. A target that
// neither the store nor the scanner knows is an error.
TEST(MultiAppUpdatePlans, AnApplicationWithoutInstancesAndAnUnknownTarget)
{
    UpdateFixture fixture;
    fixture.setSource("1.1", "110");
    fixture.service().store().saveApplications({fixture.standIns().applications.begin()->second});
    const auto plan = fixture.service().updatePlan(UpdateFixture::kOriginal);
    EXPECT_TRUE(plan.items.empty());
    EXPECT_EQ(plan.warnings, std::vector<std::string>{"该应用还没有多开实例。"});
    EXPECT_EQ(plan.targetVersion, "1.1");

    fixture.service().store().saveApplications({});
    fixture.standIns().applications.clear();
    try {
        (void)fixture.service().updatePlan("com.example.none");
        ADD_FAILURE() << "no error";
    } catch (const MultiAppError& error) {
        EXPECT_EQ(error.errorDescription(), "未找到目标：com.example.none");
    }
}

} // namespace
} // namespace tessra::test
