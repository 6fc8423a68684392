#include "Platform/Files/UserFolders.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppCompatibilityAnalyzer.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppIsolationAnalyzer.h"
#include "tests/TessraBuiltins/MultiAppIdentity/BundleFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

constexpr OperatingSystemVersion kSystem{14, 0, 0};

/// A plain application whose executable exists: grade b with the generic adapter.
MultiAppApplication plainApplication(const fs::path& folder)
{
    writeFile(folder / "Plain.app/Contents/MacOS/Plain", "x");
    MultiAppApplication app;
    app.name = "Plain";
    app.bundleIdentifier = "com.example.plain";
    app.path = FileUrl{folder / "Plain.app", true};
    app.executablePath = FileUrl{folder / "Plain.app/Contents/MacOS/Plain", false};
    app.signature.status = MultiAppSignatureStatus::valid;
    return app;
}

std::vector<std::string> failedChecks(const MultiAppCompatibilityReport& report)
{
    std::vector<std::string> names;
    for (const auto& check : report.checks) {
        if (!check.passed)
            names.push_back(check.name);
    }
    return names;
}

TEST(MultiAppCompatibilityAnalyzer, GradesEnginesAndRisksFollowTheRules)
{
    using Grade = MultiAppCompatibilityGrade;
    using Engine = MultiAppEngine;
    using Change = std::function<void(MultiAppApplication&)>;
    const struct {
        const char* what;
        Change change;
        Grade grade;
        std::vector<Engine> engines;
        Engine recommended;
        MultiAppRiskLevel risk;
        int level;
    } cases[] = {
        {"plain", [](auto&) {}, Grade::b, {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"profile adapter", [](auto& a) { a.bundleIdentifier = "com.google.Chrome"; }, Grade::a,
         {Engine::isolated, Engine::clone}, Engine::isolated, MultiAppRiskLevel::r1, 1},
        {"electron", [](auto& a) { a.structure.hasElectronFramework = true; a.structure.frameworks = {"E.framework"}; },
         Grade::a, {Engine::isolated, Engine::clone}, Engine::isolated, MultiAppRiskLevel::r1, 1},
        {"nested components", [](auto& a) { a.structure.plugIns = {"P.bundle"}; }, Grade::b,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r4, 2},
        {"no identifier", [](auto& a) { a.bundleIdentifier = ""; }, Grade::f, {}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"executable missing", [](auto& a) { a.executablePath->path += "-gone"; }, Grade::f, {}, Engine::clone,
         MultiAppRiskLevel::r3, 2},
        {"no executable", [](auto& a) { a.executablePath.reset(); }, Grade::f, {}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"system too old", [](auto& a) { a.minimumSystemVersion = "14.0.1"; }, Grade::f, {}, Engine::clone,
         MultiAppRiskLevel::r3, 2},
        {"system just enough", [](auto& a) { a.minimumSystemVersion = "14.0"; }, Grade::b,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"older minimum", [](auto& a) { a.minimumSystemVersion = "10.15.7"; }, Grade::b,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"invalid signature", [](auto& a) { a.signature.status = MultiAppSignatureStatus::invalid; }, Grade::d,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"unsigned", [](auto& a) { a.signature.status = MultiAppSignatureStatus::notSigned; }, Grade::b,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"profile", [](auto& a) { a.structure.hasProvisioningProfile = true; }, Grade::d,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"sandboxed browser", [](auto& a) { a.bundleIdentifier = "com.google.Chrome"; a.isSandboxed = true; }, Grade::c,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"app groups", [](auto& a) { a.structure.appGroups = {"group.example"}; }, Grade::c,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"keychain groups", [](auto& a) { a.structure.keychainAccessGroups = {"TEAM.x"}; }, Grade::c,
         {Engine::clone, Engine::isolated}, Engine::clone, MultiAppRiskLevel::r3, 2},
        {"worst decides", [](auto& a) { a.isSandboxed = true; a.signature.status = MultiAppSignatureStatus::invalid;
                                        a.bundleIdentifier = ""; }, Grade::f, {}, Engine::clone, MultiAppRiskLevel::r3, 2},
    };
    TemporaryDirectory folder;
    for (const auto& c : cases) {
        MultiAppApplication app = plainApplication(folder.path());
        c.change(app);
        const auto report = MultiAppCompatibilityAnalyzer::analyze(app, kSystem);
        EXPECT_EQ(report.grade, c.grade) << c.what;
        EXPECT_EQ(report.supportedEngines, c.engines) << c.what;
        EXPECT_EQ(report.recommendedEngine, c.recommended) << c.what;
        EXPECT_EQ(report.riskLevel, c.risk) << c.what;
        EXPECT_EQ(report.isolationLevel, c.level) << c.what;
        EXPECT_EQ(report.checks.size(), 9U) << c.what;
        EXPECT_EQ(report.warnings.empty(), c.grade == Grade::a || c.grade == Grade::b) << c.what;
    }
}

TEST(MultiAppCompatibilityAnalyzer, WarningsFollowTheFailedChecksInOrder)
{
    TemporaryDirectory folder;
    MultiAppApplication app = plainApplication(folder.path());
    app.bundleIdentifier = "";
    app.executablePath->path = folder / "gone/Plain";
    app.minimumSystemVersion = "15.1";
    app.signature.status = MultiAppSignatureStatus::invalid;
    app.structure.hasProvisioningProfile = true;
    app.isSandboxed = true;
    app.structure.appGroups = {"group.a"};
    app.structure.keychainAccessGroups = {"TEAM.b"};
    app.structure.helpers = {"H.app"};
    const auto report = MultiAppCompatibilityAnalyzer::analyze(app, kSystem);
    EXPECT_EQ(failedChecks(report), (std::vector<std::string>{"Bundle 信息", "主程序", "系统版本", "代码签名",
                                                               "Provisioning Profile", "App Sandbox", "共享组与钥匙串",
                                                               "嵌套组件", "适配器"}));
    ASSERT_EQ(report.warnings.size(), 7U);
    EXPECT_EQ(report.warnings[0], "缺少 Bundle ID。");
    EXPECT_EQ(report.warnings[1], "主程序不存在：" + (folder / "gone/Plain").string() + "。");
    EXPECT_EQ(report.warnings[2], "需要系统版本 15.1 或更高，当前为 14.0.0。");
    EXPECT_NE(report.warnings[6].find("group.a, TEAM.b"), std::string::npos);
    EXPECT_EQ(report.checks[2].detail, "最低 15.1，当前 14.0.0");
    EXPECT_EQ(report.checks[7].detail, "1 个 Helper");
}

TEST(MultiAppCompatibilityAnalyzer, EvidenceNamesAdapterSignatureTeamAndArchitectures)
{
    TemporaryDirectory folder;
    MultiAppApplication app = plainApplication(folder.path());
    EXPECT_EQ(MultiAppCompatibilityAnalyzer::analyze(app, kSystem).evidence,
              (std::vector<std::string>{"适配器：generic", "签名：valid"}));
    app.teamIdentifier = "TEAM123456";
    app.structure.architectures = {"arm64", "x86_64"};
    app.signature.status = MultiAppSignatureStatus::notSigned;
    EXPECT_EQ(MultiAppCompatibilityAnalyzer::analyze(app, kSystem).evidence,
              (std::vector<std::string>{"适配器：generic", "签名：unsigned", "Team ID：TEAM123456", "架构：arm64, x86_64"}));
    EXPECT_EQ(MultiAppCompatibilityAnalyzer::analyze(app), MultiAppCompatibilityAnalyzer::analyze(app, OperatingSystemVersion::current()));
}

std::vector<std::string> categories(const MultiAppIsolationReport& report)
{
    std::vector<std::string> names;
    for (const auto& check : report.checks)
        names.push_back(check.category + ":" + check.status);
    return names;
}

TEST(MultiAppIsolationAnalyzer, PreviewOfAProfileBrowserSharesSettingsButNotData)
{
    TemporaryDirectory folder;
    MultiAppApplication app = plainApplication(folder.path());
    app.name = "Browser";
    app.bundleIdentifier = "com.google.Chrome";
    app.structure.appGroups = {"group.chrome"};
    const fs::path preferences = UserFolders::preferencesDirectory() / "com.google.Chrome.plist";
    writeFile(preferences, "x");
    const auto compatibility = MultiAppCompatibilityAnalyzer::analyze(app, kSystem);
    const auto report = MultiAppIsolationAnalyzer::preview(app, compatibility);
    fs::remove(preferences);

    EXPECT_EQ(report.instanceID, Uuid{});
    EXPECT_EQ(report.instanceName, "Browser 实例");
    EXPECT_EQ(report.engine, MultiAppEngine::isolated);
    EXPECT_EQ(report.level, 1);
    EXPECT_EQ(report.levelName(), "L1 应用副本分离");
    EXPECT_EQ(categories(report), (std::vector<std::string>{"用户数据:隔离", "偏好设置:共享", "缓存:共享",
                                                             "沙盒容器:不适用", "App Group:共享", "钥匙串:不适用"}));
    EXPECT_EQ(report.sharedResources, (std::vector<std::string>{"偏好设置", "缓存", "App Group"}));
    EXPECT_EQ(report.checks[1].path, preferences.string());
    EXPECT_TRUE(report.checks[1].exists);
    EXPECT_FALSE(report.checks[2].exists);
    EXPECT_EQ(report.checks[4].path, (UserFolders::homeDirectory() / "Library/Group Containers/group.chrome").string());
    ASSERT_EQ(report.notes.size(), 2U);
    EXPECT_EQ(report.notes[0], "预览基于推荐引擎 独立实例，实例尚未创建。");
}

MultiAppInstance instanceOf(MultiAppEngine engine, const fs::path& folder)
{
    MultiAppInstance instance;
    instance.id = Uuid::random();
    instance.name = "工作";
    instance.engine = engine;
    instance.originalBundleIdentifier = "com.example.plain";
    instance.instanceBundleIdentifier = engine == MultiAppEngine::clone ? "com.example.plain.tessra.3F2A9C1E"
                                                                        : "com.example.plain";
    instance.dataPath = FileUrl{folder / "Instances/A/Data", true};
    instance.isolationLevel = engine == MultiAppEngine::clone ? 2 : 1;
    instance.adapterID = "generic";
    return instance;
}

TEST(MultiAppIsolationAnalyzer, ACloneKeepsEveryPlaceUnderItsOwnIdentifier)
{
    TemporaryDirectory folder;
    MultiAppInstance clone = instanceOf(MultiAppEngine::clone, folder.path());
    clone.isSandboxed = true;
    writeFile(folder / "Instances/A/Data/file", "x");
    const auto report = MultiAppIsolationAnalyzer::report(clone);
    EXPECT_EQ(report.instanceID, clone.id);
    EXPECT_EQ(report.level, 2);
    EXPECT_EQ(categories(report), (std::vector<std::string>{"用户数据:隔离", "偏好设置:隔离", "缓存:隔离", "沙盒容器:隔离"}));
    EXPECT_TRUE(report.sharedResources.empty());
    EXPECT_EQ(report.checks[0].path, (folder / "Instances/A/Data").string());
    EXPECT_TRUE(report.checks[0].exists);
    EXPECT_EQ(report.checks[3].path,
              (UserFolders::homeDirectory() / "Library/Containers/com.example.plain.tessra.3F2A9C1E").string());
}

TEST(MultiAppIsolationAnalyzer, AnIsolatedInstanceWithoutProfilesSharesTheOriginalsPlaces)
{
    TemporaryDirectory folder;
    const MultiAppInstance isolated = instanceOf(MultiAppEngine::isolated, folder.path());
    const auto report = MultiAppIsolationAnalyzer::report(isolated);
    EXPECT_EQ(categories(report), (std::vector<std::string>{"用户数据:共享", "偏好设置:共享", "缓存:共享", "沙盒容器:不适用"}));
    EXPECT_EQ(report.sharedResources, (std::vector<std::string>{"用户数据", "偏好设置", "缓存"}));
    EXPECT_EQ(report.checks[0].path, (UserFolders::applicationSupportDirectory() / "com.example.plain").string());
    EXPECT_EQ(report.checks[2].path, (UserFolders::cachesDirectory() / "com.example.plain").string());

    MultiAppInstance browser = isolated;
    browser.adapterID = "chromium";
    EXPECT_EQ(categories(MultiAppIsolationAnalyzer::report(browser))[0], "用户数据:隔离");
    EXPECT_EQ(MultiAppIsolationAnalyzer::report(browser).checks[0].path, (folder / "Instances/A/Data").string());
}

TEST(MultiAppIsolationAnalyzer, AStoredIdentifierThatIsNoPathComponentNamesNoPlace)
{
    TemporaryDirectory folder;
    MultiAppInstance instance = instanceOf(MultiAppEngine::isolated, folder.path());
    instance.originalBundleIdentifier = "..";
    for (const auto& check : MultiAppIsolationAnalyzer::report(instance).checks) {
        EXPECT_EQ(check.path, "") << check.category;
        EXPECT_FALSE(check.exists) << check.category;
    }
}

} // namespace
} // namespace tessra::test
