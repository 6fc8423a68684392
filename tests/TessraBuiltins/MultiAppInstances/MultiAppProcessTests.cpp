#include "Platform/ToolRunner.h"
#include "TessraBuiltins/MultiApp/Identity/InstanceApplet.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/TessraBuiltins/MultiAppInstances/InstanceFixtures.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProhibited = "<key>LSMultipleInstancesProhibited</key><true/>";

/// A home of the test's own with applications in ~/Applications and a service on it.
struct ProcessFixture {
    ScopedUserFolders home;
    MultiAppService service{home.folder / "data"};

    /// `~/Applications/<fileName>` of `identifier`, noting its starts in `marker`.
    fs::path application(const std::string& fileName, const std::string& identifier, const fs::path& marker,
                         const std::string& extra = {})
    {
        return makeStartableApplication(home.home / "Applications", fileName,
                                        {{"CFBundleIdentifier", identifier}, {"CFBundleShortVersionString", "1.0"}},
                                        marker, extra);
    }

    MultiAppInstance create(const fs::path& bundle, MultiAppEngine engine, const std::string& name = "Foo 2")
    {
        return service.createInstance(bundle.string(), name, engine, std::nullopt, std::nullopt);
    }

    ~ProcessFixture()
    {
        // Whatever a failed test left running goes with it.
        for (const auto& instance : service.instances())
            (void)service.stopInstance(instance.id);
    }
};

/// A record that is never created on disk, for the command tests.
MultiAppInstance record(MultiAppEngine engine, const fs::path& bundle, std::optional<std::string> adapter = "generic")
{
    MultiAppInstance instance;
    instance.id = Uuid::random();
    instance.name = "Foo 2";
    instance.engine = engine;
    instance.originalBundleIdentifier = "com.example.foo";
    instance.instanceBundleIdentifier = engine == MultiAppEngine::clone ? "com.example.foo.tessra.1" : "com.example.foo";
    instance.applicationPath = FileUrl{bundle, true};
    instance.sourceApplicationPath = FileUrl{bundle, true};
    instance.dataPath = FileUrl{bundle.parent_path() / "Data", true};
    instance.adapterID = std::move(adapter);
    return instance;
}

std::string fileOrNothing(const fs::path& file)
{
    std::error_code error;
    return fs::exists(file, error) ? readFile(file) : std::string();
}

TEST(MultiAppProcesses, TheLaunchCommandIsAnArgumentListWithAPrintableJoin)
{
    ProcessFixture fixture;
    const fs::path folder = fixture.home.folder / "My Apps";
    const fs::path plain = makeStartableApplication(folder, "Foo.app", {{"CFBundleIdentifier", "com.example.foo"}}, folder / "m");
    const fs::path once = makeStartableApplication(folder, "Once.app", {{"CFBundleIdentifier", "com.example.once"}},
                                                   folder / "m", kProhibited);
    const std::string data = (folder / "Data").string();
    auto chromium = record(MultiAppEngine::isolated, plain, "chromium");
    chromium.launchArguments = {"--user-data-dir=/old", "--keep"};
    const struct {
        const char* name;
        MultiAppInstance instance;
        std::vector<std::string> extra;
        std::vector<std::string> command;
        std::string line;
    } cases[] = {
        {"clone", record(MultiAppEngine::clone, plain), {},
         {"/usr/bin/open", "-n", "-a", plain.string()}, "/usr/bin/open -n -a \"" + plain.string() + "\""},
        {"arguments", record(MultiAppEngine::clone, plain), {"a b", "c"},
         {"/usr/bin/open", "-n", "-a", plain.string(), "--args", "a b", "c"},
         "/usr/bin/open -n -a \"" + plain.string() + "\" --args \"a b\" c"},
        {"profile argument replaced", chromium, {"--user-data-dir=/extra", "--flag"},
         {"/usr/bin/open", "-n", "-a", plain.string(), "--args", "--keep", "--flag", "--user-data-dir=" + data},
         "/usr/bin/open -n -a \"" + plain.string() + "\" --args --keep --flag \"--user-data-dir=" + data + "\""},
        {"launch-once clone", record(MultiAppEngine::clone, once), {"x"},
         {(once / "Contents/MacOS/run").string(), "x"}, "\"" + (once / "Contents/MacOS/run").string() + "\" x"},
        {"launch-once generic source", record(MultiAppEngine::isolated, once), {},
         {"/usr/bin/open", "-n", "-a", once.string()}, "/usr/bin/open -n -a \"" + once.string() + "\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MultiAppProcessManager::launchCommand(c.instance, c.extra), c.command) << c.name;
        EXPECT_EQ(MultiAppProcessManager::launchCommandLine(c.instance, c.extra), c.line) << c.name;
    }
}

TEST(MultiAppProcesses, LaunchRefusesLegacyClonesAndMissingBundlesAndADryRunStartsNothing)
{
    ProcessFixture fixture;
    const fs::path marker = fixture.home.folder / "started";
    const auto instance = fixture.create(fixture.application("Foo.app", "com.example.foo", marker), MultiAppEngine::clone);
    auto legacy = instance;
    legacy.id = Uuid::random();
    legacy.instanceBundleIdentifier = legacy.originalBundleIdentifier;
    auto moved = instance;
    moved.id = Uuid::random();
    moved.applicationPath = FileUrl{fixture.home.folder / "gone/Foo.app", true};
    fixture.service.store().upsertInstance(legacy);
    fixture.service.store().upsertInstance(moved);
    const std::string logBefore = readFile(fixture.service.storageDirectory() / "operations.log");
    const auto tasksBefore = fixture.service.store().loadTasks();
    const Uuid unknown = Uuid::random();

    const struct {
        const char* name;
        Uuid id;
        MultiAppError error;
    } cases[] = {
        {"legacy", legacy.id,
         MultiAppError::incompatible("该克隆实例是旧版实现（只复制应用，未生成独立 Bundle ID），启动会与原版冲突。"
                                     "请先执行 tessra multiapp instance rebundle " + legacy.id.text() + " 重建实例身份。")},
        {"moved", moved.id, MultiAppError::notFound("应用路径不存在：" + (fixture.home.folder / "gone/Foo.app").string())},
        {"unknown", unknown, MultiAppError::notFound("实例 " + unknown.text())},
    };
    for (const auto& c : cases) {
        for (const bool dryRun : {true, false}) {
            try {
                (void)fixture.service.launchInstance(c.id, {}, dryRun);
                ADD_FAILURE() << c.name << ": launched";
            } catch (const MultiAppError& error) {
                EXPECT_EQ(error, c.error) << c.name << ": " << error.what();
            }
        }
    }

    const auto dry = fixture.service.launchInstance(instance.id, {"--x"}, true);
    EXPECT_FALSE(dry.launched);
    EXPECT_FALSE(dry.isRunning);
    EXPECT_EQ(dry.message, "dry-run：未实际启动。");
    EXPECT_EQ(dry.command, MultiAppProcessManager::launchCommandLine(instance, {"--x"}));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(readFile(fixture.service.storageDirectory() / "operations.log"), logBefore);
    EXPECT_EQ(fixture.service.store().loadTasks(), tasksBefore);
}

TEST(MultiAppProcesses, AStartedCloneIsSeenRunningAndStopped)
{
    for (const bool direct : {false, true}) {
        ProcessFixture fixture;
        const fs::path marker = fixture.home.folder / "started";
        const auto bundle = fixture.application("Foo.app", "com.example.foo", marker, direct ? kProhibited : "");
        const auto instance = fixture.create(bundle, MultiAppEngine::clone);
        const fs::path executable = fs::canonical(instance.applicationPath.path) / "Contents/MacOS/run";

        const auto launched = fixture.service.launchInstance(instance.id, {"hello world", "$(touch x)"}, false);
        EXPECT_TRUE(launched.launched) << direct;
        EXPECT_TRUE(launched.isRunning) << direct;
        EXPECT_EQ(launched.message, "实例已启动。");
        EXPECT_TRUE(launched.command.starts_with(direct ? executable.string() : "/usr/bin/open -n -a"))
            << launched.command;
        ASSERT_TRUE(eventually([&] { return !fileOrNothing(marker).empty(); })) << direct;
        EXPECT_EQ(readFile(marker), "hello world\n$(touch x)\n");
        EXPECT_TRUE(fixture.service.isRunning(instance));
        const auto processes = fixture.service.processManager().processes(instance);
        ASSERT_EQ(processes.size(), 1u) << direct;

        const auto stopped = fixture.service.stopInstance(instance.id);
        EXPECT_EQ(stopped.terminatedProcesses, std::vector<std::int32_t>{processes[0].pid});
        EXPECT_TRUE(stopped.remainingProcesses.empty());
        EXPECT_EQ(stopped.message, "已发送 SIGTERM，相关进程已退出。");
        EXPECT_FALSE(fixture.service.isRunning(instance));

        const auto tasks = fixture.service.store().loadTasks();
        ASSERT_EQ(tasks.size(), 3u);
        EXPECT_EQ(tasks[1].type, "launch");
        EXPECT_EQ(tasks[1].status, MultiAppTaskStatus::completed);
        EXPECT_EQ(tasks[1].message, "实例已启动");
        EXPECT_EQ(tasks[2].type, "stop");
        EXPECT_EQ(tasks[2].status, MultiAppTaskStatus::completed);
        const std::string log = readFile(fixture.service.storageDirectory() / "operations.log");
        EXPECT_NE(log.find("] 启动实例 Foo 2（" + instance.id.text() + "）\n"), std::string::npos) << log;
        EXPECT_NE(log.find("] 停止实例 Foo 2：已发送 SIGTERM，相关进程已退出。\n"), std::string::npos) << log;

        const auto again = fixture.service.stopInstance(instance.id);
        EXPECT_EQ(again.message, "实例未在运行。");
        EXPECT_EQ(fixture.service.store().loadTasks().back().status, MultiAppTaskStatus::completed);
    }
}

TEST(MultiAppProcesses, OnlyProcessesThatRunTheInstancesProgramAreStopped)
{
    ProcessFixture fixture;
    const fs::path marker = fixture.home.folder / "started";
    const auto clone = fixture.create(fixture.application("Foo.app", "com.example.foo", marker), MultiAppEngine::clone);
    const fs::path copy = fs::canonical(clone.applicationPath.path);
    const auto isolated = fixture.create(fixture.application("Chrome.app", "org.chromium.Chromium", marker),
                                         MultiAppEngine::isolated, "Chrome 2");
    const fs::path source = isolated.sourceApplicationPath.path;
    const std::string data = isolated.dataPath.path.string();
    ASSERT_EQ(isolated.adapterID, "chromium");

    const struct {
        const char* name;
        const MultiAppInstance& instance;
        std::vector<std::string> argv;
        bool stopped;
    } cases[] = {
        {"a path beside the copy", clone, {"/bin/sh", "-c", "sleep 60", copy.string() + "-notes"}, false},
        {"a file of the copy as an argument", clone, {"/bin/sh", "-c", "sleep 60", (copy / "Contents/Info.plist").string()}, false},
        {"the source without the profile argument", isolated,
         {"/bin/sh", (source / "Contents/MacOS/run").string(), "--note=" + data}, false},
        {"the source with the profile argument", isolated,
         {"/bin/sh", (source / "Contents/MacOS/run").string(), "--user-data-dir=" + data}, true},
    };
    for (const auto& c : cases) {
        ChildProcess child(c.argv);
        ASSERT_GT(child.pid(), 0) << c.name;
        const auto listed = [&] {
            const auto entries = fixture.service.processManager().processes(c.instance);
            return std::ranges::any_of(entries, [&](const auto& entry) { return entry.pid == child.pid(); });
        };
        ASSERT_TRUE(eventually(listed)) << c.name << ": the substring test finds it";

        const auto result = fixture.service.stopInstance(c.instance.id);
        if (c.stopped) {
            EXPECT_EQ(result.terminatedProcesses, std::vector<std::int32_t>{child.pid()}) << c.name;
            EXPECT_TRUE(eventually([&] { return !child.isRunning(); })) << c.name;
        } else {
            EXPECT_TRUE(result.terminatedProcesses.empty()) << c.name;
            EXPECT_TRUE(result.remainingProcesses.empty()) << c.name;
            EXPECT_EQ(result.message, "实例未在运行。") << c.name;
            EXPECT_TRUE(child.isRunning()) << c.name;
        }
    }
}

TEST(MultiAppProcesses, TheRunningStateIsTheOneAnswerOfTheServicesFunctions)
{
    ScopedUserFolders home;
    const fs::path bundle = home.home / "Applications/Foo.app";
    fs::create_directories(bundle);
    const auto stored = [&](const std::string& name) {
        auto instance = record(MultiAppEngine::clone, bundle);
        instance.name = name;
        instance.configurationPath = FileUrl{home.folder / name / "Configuration", true};
        instance.instanceDirectory = FileUrl{home.folder / name, true};
        return instance;
    };
    const auto busy = stored("Busy");
    const auto idle = stored("Idle");
    auto functions = MultiAppService::Functions::standard();
    functions.isRunning = [](const MultiAppInstance& instance) { return instance.name == "Busy"; };
    MultiAppService service(home.folder / "data", functions, ToolPaths());
    service.store().upsertInstance(busy);
    service.store().upsertInstance(idle);

    EXPECT_TRUE(service.isRunning(busy));
    EXPECT_FALSE(service.isRunning(idle));
    EXPECT_EQ(service.status().runningInstanceCount, 1);
    EXPECT_TRUE(service.launchInstance(busy.id, {}, true).isRunning);
    EXPECT_FALSE(service.launchInstance(idle.id, {}, true).isRunning);

    functions.isRunning = {};
    MultiAppService unbound(home.folder / "data", functions, ToolPaths());
    EXPECT_TRUE(unbound.isRunning(idle)) << "an instance that cannot be looked at counts as running";
}

TEST(MultiAppProcesses, TheStatusSnapshotCounts)
{
    ProcessFixture fixture;
    const fs::path marker = fixture.home.folder / "started";
    const auto bundle = fixture.application("Foo.app", "com.example.foo", marker);
    (void)fixture.application("Bar.app", "com.example.bar", marker);
    (void)fixture.service.scanApplications();
    const auto clone = fixture.create(bundle, MultiAppEngine::clone);
    auto isolated = fixture.create(bundle, MultiAppEngine::isolated, "Foo 3");
    isolated.updateState = MultiAppInstanceUpdateState::updateAvailable;
    fixture.service.store().upsertInstance(isolated);

    EXPECT_EQ(fixture.service.status(),
              (MultiAppStatusSnapshot{2, 2, 0, 1, FileUrl{fixture.service.storageDirectory(), true}}));
    ASSERT_TRUE(fixture.service.launchInstance(clone.id, {}, false).isRunning);
    EXPECT_EQ(fixture.service.status().runningInstanceCount, 1);
    (void)fixture.service.stopInstance(clone.id);
    EXPECT_EQ(fixture.service.status().runningInstanceCount, 0);
}

TEST(MultiAppProcesses, ALaunchpadAppletStartsTheCloneAndIsRemovedAgain)
{
    ProcessFixture fixture;
    const fs::path marker = fixture.home.folder / "started";
    const auto clone = fixture.create(fixture.application("Foo.app", "com.example.foo", marker), MultiAppEngine::clone);

    const FileUrl applet = fixture.service.addToLaunchpad(clone.id);
    EXPECT_EQ(applet.path, InstanceApplet::applicationsFolder() / "Foo 2.app");
    const auto run = ToolRunner().run((applet.path / "Contents/MacOS/applet").string(), {});
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_TRUE(eventually([&] { return fixture.service.isRunning(clone); }));
    EXPECT_EQ(fixture.service.stopInstance(clone.id).terminatedProcesses.size(), 1u);

    fixture.service.removeFromLaunchpad(clone.id);
    EXPECT_FALSE(fs::exists(applet.path));
    const Uuid unknown = Uuid::random();
    EXPECT_THROW((void)fixture.service.addToLaunchpad(unknown), MultiAppError);
}

} // namespace
} // namespace tessra::test
