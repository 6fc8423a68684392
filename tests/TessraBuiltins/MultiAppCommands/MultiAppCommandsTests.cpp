#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Foundation/ManualMainQueue.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/CommandDispatcher.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "tests/Support/PluginFixtures.h"
#include "tests/TessraBuiltins/MultiAppUpdates/UpdateFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kCapabilities{"applications.inspect", "process.execute", "applications.modify-copy"};
const std::vector<std::string> kCommands{
    "multiapp.app.list", "multiapp.app.scan", "multiapp.app.info", "multiapp.inspect",
    "multiapp.instance.list", "multiapp.instance.info", "multiapp.instance.rebundle", "multiapp.launch",
    "multiapp.stop", "multiapp.isolation", "multiapp.update.check", "multiapp.update.apply",
    "multiapp.backup", "multiapp.rollback", "multiapp.adapter.list", "multiapp.doctor",
};

class MultiAppCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousQueue = MainQueue::install(std::make_shared<ManualMainQueue>());
        m_registry->upsert(makeInstallation(MultiAppPlugin::manifest()), false);
    }
    void TearDown() override { MainQueue::install(m_previousQueue); }

    void grant(const std::vector<std::string>& capabilities = kCapabilities)
    {
        (void)m_permissions->grant(capabilities, std::string(MultiAppPlugin::pluginID));
    }

    CommandResult run(const std::string& command, std::vector<std::string> arguments = {})
    {
        return m_dispatcher->execute({std::string(MultiAppPlugin::pluginID), command, std::move(arguments)});
    }

    /// The text of the error a call throws: a multi-app error's description, "refused"
    /// for the dispatcher's capability check.
    std::string errorOf(const std::string& command, std::vector<std::string> arguments = {})
    {
        try {
            (void)run(command, std::move(arguments));
        } catch (const MultiAppError& error) {
            return error.errorDescription();
        } catch (const TessraError& error) {
            return error.errorCase() == TessraError::Case::permissionDenied ? "refused" : error.what();
        }
        return "no error";
    }

    [[nodiscard]] fs::path data() const { return m_paths.dataDirectory(std::string(MultiAppPlugin::pluginID)); }

    /// An isolated instance record, of a source that is not there.
    MultiAppInstance addIsolated()
    {
        MultiAppInstance instance = instanceRecord("Iso", 0, data() / "Instances/iso");
        instance.engine = MultiAppEngine::isolated;
        instance.applicationPath = instance.sourceApplicationPath = FileUrl{m_root / "none/Foo.app", true};
        MultiAppStore(data()).upsertInstance(instance);
        return instance;
    }

    /// A clone at 1.1 whose previous copy, 1.0, is still in `Versions`.
    MultiAppInstance addClone()
    {
        MultiAppInstance instance = instanceRecord("Work", 0, {});
        const fs::path directory = data() / "Instances" / instance.id.text();
        instance.engine = MultiAppEngine::clone;
        instance.instanceDirectory = FileUrl{directory, true};
        instance.applicationPath = FileUrl{directory / "Current/Foo.app", true};
        instance.version = "1.1";
        instance.buildVersion = "110";
        makeBundle(directory / "Versions/1.0-100/Foo.app", instance.instanceBundleIdentifier, "1.0", "100");
        makeBundle(directory / "Versions/1.1-110/Foo.app", instance.instanceBundleIdentifier, "1.1", "110");
        MultiAppService::switchCurrent(directory / "Versions/1.1-110", directory);
        MultiAppStore(data()).upsertInstance(instance);
        return instance;
    }

    TemporaryDirectory m_root;
    const PluginPaths m_paths{m_root.path()};
    const std::shared_ptr<PluginRegistry> m_registry = std::make_shared<PluginRegistry>(m_paths);
    const std::shared_ptr<PermissionManager> m_permissions = std::make_shared<PermissionManager>(m_paths);
    const std::shared_ptr<LoggingCenter> m_logging = std::make_shared<LoggingCenter>(m_paths);
    const std::shared_ptr<CommandDispatcher> m_dispatcher = CommandDispatcher::create(
        m_registry, std::make_shared<BuiltinCatalog>(std::vector{MultiAppPlugin::descriptor()}), m_permissions,
        m_paths, m_logging, HostEnvironment::current("2.1.0", true));

private:
    std::shared_ptr<MainQueue> m_previousQueue;
};

TEST_F(MultiAppCommandsTest, TheManifestDeclaresTheCapabilitiesAndEveryCommandOfTheTable)
{
    const auto descriptor = MultiAppPlugin::descriptor();
    EXPECT_EQ(descriptor.pageIdentifier, "multiApp");
    std::vector<std::string> declared;
    for (const auto& command : descriptor.manifest.commands) {
        declared.push_back(command.id);
        EXPECT_TRUE(descriptor.commands.contains(command.id)) << command.id;
    }
    EXPECT_EQ(declared, kCommands);
    EXPECT_EQ(descriptor.commands.size(), kCommands.size());
    std::vector<std::pair<std::string, PermissionRisk>> permissions;
    for (const auto& permission : descriptor.manifest.permissions)
        permissions.emplace_back(permission.id, permission.risk);
    EXPECT_EQ(permissions, (std::vector<std::pair<std::string, PermissionRisk>>{
                               {"applications.inspect", PermissionRisk::medium},
                               {"process.execute", PermissionRisk::medium},
                               {"applications.modify-copy", PermissionRisk::high}}));
}

TEST_F(MultiAppCommandsTest, NoCommandRunsUntilAllThreeCapabilitiesAreGranted)
{
    for (const auto& granted : {std::vector<std::string>{}, std::vector<std::string>{"applications.inspect", "process.execute"}}) {
        grant(granted);
        for (const auto& command : kCommands)
            EXPECT_EQ(errorOf(command, {Uuid::random().text()}), "refused") << command;
        EXPECT_FALSE(fs::exists(data() / "Instances"));
    }
    grant({"applications.modify-copy"});
    EXPECT_TRUE(run("multiapp.app.list").success);
}

TEST_F(MultiAppCommandsTest, BadArgumentsAreRefusedWithTheirTextAndChangeNoRecord)
{
    grant();
    const auto isolated = addIsolated();
    const std::string before = readFile(data() / "instances.json");
    std::string lower = Uuid::random().text();
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });

    std::vector<std::pair<std::string, std::vector<std::string>>> calls{
        {"multiapp.app.info", {}}, {"multiapp.inspect", {}}};
    const std::string missingTarget = "参数错误：缺少参数：Bundle ID 或应用路径";
    for (const auto& [command, arguments] : calls)
        EXPECT_EQ(errorOf(command, arguments), missingTarget) << command;
    for (const auto* command : {"multiapp.instance.info", "multiapp.instance.rebundle", "multiapp.launch", "multiapp.stop",
                                "multiapp.isolation", "multiapp.update.apply", "multiapp.backup", "multiapp.rollback"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(errorOf(command), "参数错误：缺少参数：实例 UUID");
        EXPECT_EQ(errorOf(command, {"abc"}), "参数错误：实例 UUID 格式无效：abc");
        EXPECT_EQ(errorOf(command, {""}), "参数错误：实例 UUID 格式无效：");
        EXPECT_EQ(errorOf(command, {lower}), "未找到目标：实例 " + Uuid::parse(lower)->text());
    }
    EXPECT_EQ(errorOf("multiapp.app.info", {"com.example.none"}), "未找到目标：com.example.none");
    EXPECT_EQ(errorOf("multiapp.update.apply", {isolated.id.text()}),
              "不兼容：独立实例 引擎直接使用原版应用，无需同步应用文件。");
    EXPECT_EQ(errorOf("multiapp.instance.rebundle", {isolated.id.text()}), "不兼容：独立实例 引擎没有可重建的应用副本。");
    EXPECT_EQ(readFile(data() / "instances.json"), before);
}

TEST_F(MultiAppCommandsTest, ListingsAnswerWithCountsAndRecords)
{
    grant();
    const auto list = run("multiapp.app.list");
    EXPECT_EQ(list.message, "共 0 个应用（缓存）");
    EXPECT_EQ(list.data, JSONValue(JSONValue::Array{}));
    EXPECT_FALSE(fs::exists(data() / "applications.json"));
    EXPECT_TRUE(fs::is_directory(data() / "Staging"));

    const auto adapters = run("multiapp.adapter.list");
    EXPECT_EQ(adapters.message, "共 5 个适配器");
    EXPECT_EQ(adapters.data->arrayValue()->size(), 5U);

    const auto updates = run("multiapp.update.check");
    EXPECT_EQ(updates.message, "没有检测到更新");
    EXPECT_EQ(updates.data, JSONValue(JSONValue::Array{}));

    const auto isolated = addIsolated();
    const auto instances = run("multiapp.instance.list");
    EXPECT_EQ(instances.message, "共 1 个实例");
    EXPECT_EQ(instances.data, JSONValue(JSONValue::Array{JSONValue::encode(isolated, false)}));
}

TEST_F(MultiAppCommandsTest, InstanceCommandsFindTheRecordByEitherCase)
{
    grant();
    const auto isolated = addIsolated();
    std::string lower = isolated.id.text();
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });

    const auto info = run("multiapp.instance.info", {lower});
    EXPECT_EQ(info.message, "Iso");
    EXPECT_EQ(info.data, JSONValue::encode(isolated, false));

    const auto stop = run("multiapp.stop", {lower, "ignored"});
    EXPECT_TRUE(stop.success);
    EXPECT_EQ(stop.message, "实例未在运行。");

    const auto isolation = run("multiapp.isolation", {isolated.id.text()});
    const auto report = MultiAppService(data()).isolationReport(isolated.id);
    EXPECT_EQ(isolation.message, report.levelName());
    EXPECT_EQ(isolation.data, JSONValue::encode(report, false));

    const auto check = run("multiapp.update.check");
    EXPECT_EQ(check.message, "没有检测到更新");
}

TEST_F(MultiAppCommandsTest, BackupAndRollbackOfAClone)
{
    grant();
    const auto clone = addClone();
    const auto backup = run("multiapp.backup", {clone.id.text()});
    const auto backups = MultiAppStore(data()).loadBackups();
    ASSERT_EQ(backups.size(), 1U);
    EXPECT_EQ(backup.message, "已备份到 " + backups[0].path.path.string());
    EXPECT_EQ(backup.data, JSONValue::encode(backups[0], false));

    const auto rollback = run("multiapp.rollback", {clone.id.text()});
    EXPECT_EQ(rollback.message, "已回滚到 1.0");
    EXPECT_EQ(*MultiAppService::currentVersionDirectory(clone.instanceDirectory.path),
              clone.instanceDirectory.path / "Versions/1.0-100");
    EXPECT_EQ(rollback.data->objectValue()->at("newVersion"), JSONValue("1.0"));
}

TEST_F(MultiAppCommandsTest, ApplicationsAreScannedAndInspectedByPath)
{
    grant();
    const auto scan = run("multiapp.app.scan");
    EXPECT_EQ(scan.message, "扫描完成，共 " + std::to_string(scan.data->arrayValue()->size()) + " 个应用");

    const fs::path bundle = makeBundle(m_root / "apps/Foo.app", "com.example.foo", "2.0", "200");
    const auto info = run("multiapp.app.info", {bundle.string()});
    EXPECT_EQ(info.message, "Foo 2.0 (200)");
    auto inspection = MultiAppService(data()).inspection(bundle.string());
    // Each reading stamps its own discovery time, which a slow run can carry into the next second.
    const auto* reportedAt = info.data->objectValue()->at("application").objectValue()->at("discoveredAt").stringValue();
    ASSERT_NE(reportedAt, nullptr);
    const auto discoveredAt = MultiAppDate::parse(*reportedAt);
    ASSERT_TRUE(discoveredAt.has_value());
    EXPECT_LE(*discoveredAt, inspection.application.discoveredAt);
    inspection.application.discoveredAt = *discoveredAt;
    EXPECT_EQ(info.data, JSONValue::encode(inspection, false));

    const auto inspect = run("multiapp.inspect", {bundle.string()});
    EXPECT_EQ(inspect.message, "兼容性 " + std::string(rawValue(inspection.compatibility.grade)) + "，推荐 "
                                   + std::string(localizedName(inspection.compatibility.recommendedEngine)));
}

TEST_F(MultiAppCommandsTest, ALaunchPassesNoFurtherArgument)
{
    grant();
    const fs::path bundle = makeBundle(m_root / "apps/Foo.app", "com.example.foo", "2.0", "200");
    auto isolated = addIsolated();
    isolated.applicationPath = isolated.sourceApplicationPath = FileUrl{bundle, true};
    MultiAppStore(data()).upsertInstance(isolated);

    const auto launch = run("multiapp.launch", {isolated.id.text(), "--extra"});
    EXPECT_TRUE(launch.success);
    const auto& command = launch.data->objectValue()->at("command");
    ASSERT_TRUE(command.stringValue());
    EXPECT_NE(command.stringValue()->find(bundle.string()), std::string::npos);
    EXPECT_EQ(command.stringValue()->find("--extra"), std::string::npos);
}

TEST_F(MultiAppCommandsTest, AnUpdateAndARebundleThroughTheRealScannerAndSigning)
{
    grant();
    auto clone = addClone();
    const fs::path source = makeBundle(m_root / "apps/Foo.app", clone.originalBundleIdentifier, "1.2", "120");
    clone.sourceApplicationPath = FileUrl{source, true};
    MultiAppStore(data()).upsertInstance(clone);

    const auto update = run("multiapp.update.apply", {clone.id.text()});
    EXPECT_EQ(update.message, "更新状态：" + std::string(localizedName(MultiAppInstanceUpdateState::completed)));
    EXPECT_EQ(*MultiAppService::currentVersionDirectory(clone.instanceDirectory.path),
              clone.instanceDirectory.path / "Versions/1.2-120");
    EXPECT_EQ(MultiAppStore(data()).loadBackups().size(), 1U);

    const auto rebundle = run("multiapp.instance.rebundle", {clone.id.text()});
    EXPECT_EQ(rebundle.message, "实例 Bundle ID：" + clone.instanceBundleIdentifier);
    EXPECT_EQ(*MultiAppService::currentVersionDirectory(clone.instanceDirectory.path),
              clone.instanceDirectory.path / "Versions/1.2-120-tessra");
}

TEST_F(MultiAppCommandsTest, TheDoctorAnswersItsVerdictWithEveryCheck)
{
    grant();
    const auto result = run("multiapp.doctor");
    const auto checks = MultiAppService(data()).doctor();
    ASSERT_EQ(result.data->arrayValue()->size(), checks.size());
    bool passed = true;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const auto& object = *result.data->arrayValue()->at(i).objectValue();
        EXPECT_EQ(object.size(), 3U);
        EXPECT_EQ(object.at("name"), JSONValue(checks[i].name));
        EXPECT_EQ(object.at("passed"), JSONValue(checks[i].passed));
        passed = passed && checks[i].passed;
    }
    EXPECT_EQ(result.success, passed);
    EXPECT_EQ(result.message, passed ? "环境检查通过" : "环境检查存在失败项");
}

} // namespace
} // namespace tessra::test
