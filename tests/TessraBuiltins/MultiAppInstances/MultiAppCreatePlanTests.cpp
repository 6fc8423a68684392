/*
 * Checks what createPlan decides before anything is copied: engine, operations, warnings, risk
 * level and paths, or the error that refuses the request. PlanningService replaces the inspect,
 * analyze and signingPlan functions, so a test controls the outcome through answer and through the
 * fields of the application record. The bundle on disk still counts for one thing:
 * LSMultipleInstancesProhibited is not set in the record and comes from Info.plist. Texts are
 * mostly compared whole and in order, so a changed wording or a moved entry fails a test. The
 * fixed instance id keeps paths and identifiers predictable.
 */
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/TessraBuiltins/MultiAppInstances/InstanceFixtures.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

// The full text names the instance folder, while the first eight characters, 3F2A9C1E, appear in
// the clone's bundle identifier and in the sandbox container path. The expected texts spell that
// short form out, so they have to change together with this id.
const Uuid kInstance = *Uuid::parse("3F2A9C1E-0B4D-4C5E-8F60-123456789ABC");
// Goes into the Info.plist as raw XML because the fixture's map can write only string values, and
// the value has to be a real boolean.
constexpr const char* kProhibited = "<key>LSMultipleInstancesProhibited</key><true/>";

// Sets just the fields that the tests vary. The default grade b lets a plan through, so a case
// that names no grade is decided by its engines.
MultiAppCompatibilityReport report(MultiAppEngine recommended, std::vector<MultiAppEngine> supported,
                                   MultiAppCompatibilityGrade grade = MultiAppCompatibilityGrade::b,
                                   std::vector<std::string> warnings = {})
{
    MultiAppCompatibilityReport result;
    result.grade = grade;
    result.recommendedEngine = recommended;
    result.supportedEngines = std::move(supported);
    result.warnings = std::move(warnings);
    return result;
}

/// A service whose analyzer answers `answer` and whose signing plan is fixed; the bundle
/// is never read again, so the application record is what the test gives.
struct PlanningService {
    ScopedUserFolders home;
    MultiAppCompatibilityReport answer = report(MultiAppEngine::clone, {MultiAppEngine::clone, MultiAppEngine::isolated});
    // Must follow home, whose path it uses. Its initializer calls functions() while this object is
    // still being built, which works because the lambdas there only keep the pointer and read
    // nothing yet.
    MultiAppService service{home.folder / "data", functions(), ToolPaths()};

    MultiAppService::Functions functions()
    {
        auto result = MultiAppService::Functions::standard();
        // With no fresh record from the bundle, fields set by hand, such as isSandboxed or the
        // list of frameworks, reach the plan as the test wrote them.
        result.inspect = [](const FileUrl&, bool) { return std::optional<MultiAppApplication>(); };
        // Reads answer when the service asks, not when the lambda is made, so a test can replace
        // it after construction. The captured pointer also means that the object must stay where
        // it was built.
        result.analyze = [this](const MultiAppApplication&) { return answer; };
        result.signingPlan = [](const MultiAppApplication& app, const Uuid&, std::string_view) {
            MultiAppSigningPlan plan;
            // The suffix is written out and the id argument ignored, so it agrees with the
            // instance only while plans are made with kInstance.
            plan.instanceBundleIdentifier = app.bundleIdentifier + ".tessra.3F2A9C1E";
            // A single hyphen is the name codesign uses for ad-hoc signing.
            plan.identity = "-";
            plan.isAdHoc = true;
            plan.warnings = {"ad-hoc warning"};
            return plan;
        };
        return result;
    }

    /// An application at `home/Apps/Foo.app`; `extra` goes into its Info.plist.
    MultiAppApplication application(const std::string& identifier = "com.example.foo", const std::string& extra = {})
    {
        MultiAppApplication app;
        app.id = Uuid::random();
        app.name = "Foo";
        app.bundleIdentifier = identifier;
        app.version = "4.2";
        app.buildVersion = "1180";
        // The Info.plist gets neither the version nor the build, so 4.2-1180 in the expected
        // operations can come only from the record above.
        app.path = FileUrl{makeStartableApplication(home.folder / "Apps", "Foo.app", {{"CFBundleIdentifier", identifier}},
                                                    home.folder / "started", extra), true};
        return app;
    }

    MultiAppCreatePlan plan(const MultiAppApplication& app, std::optional<MultiAppEngine> engine,
                            std::optional<fs::path> destination = std::nullopt, std::string_view name = "Foo 2")
    {
        return service.createPlan(app, name, engine, destination, kInstance);
    }
};

// Folds name, detail and the willExecute flag into one line, such as "name | detail | skipped" for
// a step that is listed but not run. One comparison of lists then covers wording, order, number
// and flag.
std::vector<std::string> operationLines(const MultiAppCreatePlan& plan)
{
    std::vector<std::string> lines;
    for (const auto& operation : plan.operations)
        lines.push_back(operation.name + " | " + operation.detail + (operation.willExecute ? "" : " | skipped"));
    return lines;
}

// Some cases would fail two checks, and the message shows which comes first. Virtualized is
// reported as not implemented although it is also absent from the supported list, and grade F wins
// over an empty list. A virtualized recommendation is refused even though clone is supported, so
// no other engine is chosen silently. Requests for native and profile are both judged as isolated,
// yet a supported native keeps its own name in the list of engines.
TEST(MultiAppCreatePlan, RefusesEnginesItCannotCreate)
{
    const struct {
        const char* name;
        MultiAppCompatibilityReport report;
        std::optional<MultiAppEngine> requested;
        std::string message;
    } cases[] = {
        {"virtualized requested", report(MultiAppEngine::clone, {MultiAppEngine::clone}), MultiAppEngine::virtualized,
         "系统级隔离 引擎尚未实现。当前版本不会静默切换到其他引擎。"},
        {"virtualized recommended", report(MultiAppEngine::virtualized, {MultiAppEngine::clone}), std::nullopt,
         "系统级隔离 引擎尚未实现。当前版本不会静默切换到其他引擎。"},
        {"grade F", report(MultiAppEngine::clone, {}, MultiAppCompatibilityGrade::f, {"a", "b"}), MultiAppEngine::clone,
         "应用结构不足以安全创建实例：a b"},
        {"native is isolated", report(MultiAppEngine::clone, {MultiAppEngine::clone}), MultiAppEngine::native,
         "Foo 不支持 独立实例 引擎。可用引擎：应用克隆"},
        {"two engines listed", report(MultiAppEngine::clone, {MultiAppEngine::clone, MultiAppEngine::native}),
         MultiAppEngine::profile, "Foo 不支持 独立实例 引擎。可用引擎：应用克隆、原生多进程（旧）"},
        {"none supported", report(MultiAppEngine::isolated, {}), std::nullopt,
         "Foo 不支持 独立实例 引擎。可用引擎：无"},
    };
    for (const auto& c : cases) {
        PlanningService fixture;
        fixture.answer = c.report;
        const auto app = fixture.application();
        try {
            (void)fixture.plan(app, c.requested);
            ADD_FAILURE() << c.name << ": planned";
        } catch (const MultiAppError& error) {
            EXPECT_EQ(error, MultiAppError::incompatible(c.message)) << c.name << ": " << error.what();
        }
    }
}

// The two bundles differ only in their identifier, so that alone decides whether --user-data-dir
// is known for the application and which operation and warning follow.
TEST(MultiAppCreatePlan, IsolatedInstancesCopyNothingAndSayWhetherDataIsIsolated)
{
    const struct {
        const char* name;
        std::string identifier;
        std::vector<std::string> operations;
        std::string warning;
    } cases[] = {
        {"generic", "com.example.foo",
         {"分析应用结构 | 读取 Bundle 与签名", "生成实例身份 | 记录启动参数与来源应用",
          "启动新进程 | 使用 open -n；应用未提供官方数据目录参数，不保证数据隔离", "复制应用包 | 独立实例引擎不复制应用 | skipped"},
         "该应用没有检测到官方配置目录参数，实例会请求新进程，但无法保证数据隔离，部分应用可能直接激活已有实例。"},
        {"chromium", "org.chromium.Chromium",
         {"分析应用结构 | 读取 Bundle 与签名", "生成实例身份 | 记录启动参数与来源应用",
          "启动新进程并隔离数据 | open -n 与 --user-data-dir=%@ 同时使用", "复制应用包 | 独立实例引擎不复制应用 | skipped"},
         "启动时会同时使用新进程与独立数据目录；应用若自行写死数据目录，仍可能共享数据。"},
    };
    for (const auto& c : cases) {
        PlanningService fixture;
        const auto app = fixture.application(c.identifier);
        const auto plan = fixture.plan(app, MultiAppEngine::isolated);
        EXPECT_EQ(operationLines(plan), c.operations) << c.name;
        // The list holds this single entry, so the stub's "ad-hoc warning" is absent too: an
        // isolated plan carries nothing from signing.
        EXPECT_EQ(plan.warnings, std::vector<std::string>{c.warning}) << c.name;
        EXPECT_EQ(plan.riskLevel, MultiAppRiskLevel::r1);
        EXPECT_FALSE(plan.signingPlan);
        EXPECT_FALSE(plan.requiresResign);
        EXPECT_FALSE(plan.willModifyBundleIdentifier);
        EXPECT_EQ(plan.instanceBundleIdentifier, c.identifier);
        // Nothing is copied, so the plan points at the source application itself.
        EXPECT_EQ(plan.applicationPath, app.path);
        const fs::path directory = fixture.service.storageDirectory() / "Instances" / kInstance.text();
        EXPECT_EQ(plan.instanceDirectory, (FileUrl{directory, true}));
        EXPECT_EQ(plan.dataPath, (FileUrl{directory / "Data", true}));
    }
}

TEST(MultiAppCreatePlan, ClonesAreReSignedWithTheirNestedComponentsAndProfileNeeds)
{
    // The steps that open every clone plan, with <id> standing for the identifier of the case,
    // which is filled in below.
    const std::vector<std::string> common = {
        "分析应用结构 | 读取 Bundle、签名、Sandbox 与嵌套组件", "复制应用包 | 复制到实例 Versions/4.2-1180",
        "生成实例身份 | 实例 Bundle ID：<id>.tessra.3F2A9C1E", "修改主应用 Bundle ID | <id> → <id>.tessra.3F2A9C1E"};
    const struct {
        const char* name;
        std::string identifier;
        bool nested;
        bool sandboxed;
        std::string componentLine;
        std::vector<std::string> more;
        std::vector<std::string> warnings;
        MultiAppRiskLevel risk;
    } cases[] = {
        {"plain", "com.example.foo", false, false, "处理嵌套组件身份 | 无 | skipped", {}, {"ad-hoc warning"},
         MultiAppRiskLevel::r3},
        {"nested", "com.example.foo", true, false, "处理嵌套组件身份 | 2 个 Framework、1 个扩展", {}, {"ad-hoc warning"},
         MultiAppRiskLevel::r4},
        {"chromium", "org.chromium.Chromium", false, false, "处理嵌套组件身份 | 无 | skipped",
         {"附加独立数据目录 | open -n 与 --user-data-dir=%@ 同时使用"},
         {"ad-hoc warning", "Electron/Chromium 的用户数据目录由应用按名称解析，仅修改 Bundle ID 不会隔离；启动时会同时传入独立 --user-data-dir。"},
         MultiAppRiskLevel::r3},
        {"sandboxed chromium", "org.chromium.Chromium", false, true, "处理嵌套组件身份 | 无 | skipped", {},
         {"ad-hoc warning", "应用启用了 App Sandbox；克隆实例使用新 Bundle ID 对应的独立沙盒容器，启动时不再传入外部 --user-data-dir。"},
         MultiAppRiskLevel::r3},
    };
    for (const auto& c : cases) {
        PlanningService fixture;
        auto app = fixture.application(c.identifier);
        // A sandboxed clone gets a container of its own through its new identifier. The plan
        // therefore drops the separate data directory step that the unsandboxed chromium case has,
        // and its warning changes with it.
        app.isSandboxed = c.sandboxed;
        // Two frameworks and one extension give "2 个 Framework、1 个扩展"; having nested components
        // also raises the risk from r3 to r4.
        if (c.nested) {
            app.structure.frameworks = {"A.framework", "B.framework"};
            app.structure.appExtensions = {"Share.appex"};
        }
        // No engine is requested, so the recommended one from the default answer, clone, is used.
        const auto plan = fixture.plan(app, std::nullopt);
        std::vector<std::string> expected;
        for (std::string line : common) {
            // A line may hold the mark twice, as "<id> → <id>.tessra.3F2A9C1E" does, so one
            // replacement is not enough. The search starts from the front each time and ends
            // because no identifier contains the mark; 4 is its length.
            for (auto at = line.find("<id>"); at != std::string::npos; at = line.find("<id>"))
                line.replace(at, 4, c.identifier);
            expected.push_back(line);
        }
        expected.push_back(c.componentLine);
        expected.push_back("处理 Entitlements 与 Provisioning Profile | 保留原 Entitlements，仅调整与新 Bundle ID 相关的标识");
        expected.push_back("按嵌套顺序重新签名 | 签名身份：-");
        expected.push_back("验证签名与结构 | codesign --verify --deep --strict");
        // The data directory step comes after signing and verification, so it has to be appended
        // last.
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(operationLines(plan), expected) << c.name;
        EXPECT_EQ(plan.warnings, c.warnings) << c.name;
        EXPECT_EQ(plan.riskLevel, c.risk) << c.name;
        EXPECT_TRUE(plan.requiresResign && plan.willModifyBundleIdentifier) << c.name;
        EXPECT_EQ(plan.instanceBundleIdentifier, c.identifier + ".tessra.3F2A9C1E");
        const fs::path directory = fixture.service.storageDirectory() / "Instances" / kInstance.text();
        EXPECT_EQ(plan.applicationPath, (FileUrl{directory / "Current/Foo.app", true})) << c.name;
        // This holds for the sandboxed case as well, unlike an isolated instance of a sandboxed
        // application, whose data path lies in the container.
        EXPECT_EQ(plan.dataPath, (FileUrl{directory / "Data", true})) << c.name;
    }
}

TEST(MultiAppCreatePlan, WarningsComeInTheirFixedOrder)
{
    PlanningService fixture;
    fixture.answer = report(MultiAppEngine::isolated, {MultiAppEngine::isolated}, MultiAppCompatibilityGrade::c,
                            {"report warning"});
    auto app = fixture.application("org.chromium.Chromium", kProhibited);
    app.isSandboxed = true;
    const fs::path destination = fixture.home.folder / "elsewhere";
    // The trailing "." must be gone from both the warning and the instance folder, which shows
    // that the destination is normalised before use.
    const auto plan = fixture.plan(app, std::nullopt, destination / "." );
    // An isolated instance runs the source application under its own identifier, so its data must
    // lie in that application's container. A subfolder with the short id keeps instances apart,
    // while the instance folder itself stays at the chosen destination.
    const fs::path container = fixture.home.home / "Library/Containers/org.chromium.Chromium/Data/Library/Application Support/Tessra/3F2A9C1E";
    EXPECT_EQ(plan.warnings, (std::vector<std::string>{
                                 "report warning",
                                 "该应用启用了 App Sandbox，实例数据目录将位于其容器内：" + container.string() + "。",
                                 "实例将存储在 Tessra 数据目录之外：" + destination.string() + "。请自行管理备份与清理。",
                                 "启动时会同时使用新进程与独立数据目录；应用若自行写死数据目录，仍可能共享数据。",
                                 "应用声明了 LSMultipleInstancesProhibited，open -n 会被 LaunchServices 忽略；启动时会直接执行应用主程序，并传入独立 --user-data-dir。",
                             }));
    EXPECT_EQ(plan.dataPath, (FileUrl{container, true}));
    EXPECT_EQ(plan.instanceDirectory, (FileUrl{destination / kInstance.text(), true}));
}

// The data directory itself counts as inside. "data-other" begins with the same characters but is
// a sibling, so whole path components must be compared, and "data/../Other" looks inside until the
// ".." is resolved.
TEST(MultiAppCreatePlan, OnlyAFolderOutsideTheDataDirectoryIsWarnedAbout)
{
    PlanningService fixture;
    const auto app = fixture.application();
    const fs::path data = fixture.service.storageDirectory();
    const std::string warning = "实例将存储在 Tessra 数据目录之外：";
    const struct {
        fs::path destination;
        bool warned;
    } cases[] = {
        {data / "Mine", false},
        {data, false},
        {data.string() + "-other", true},
        {fixture.home.folder / "data/../Other", true},
    };
    for (const auto& c : cases) {
        // Plans for the same id are made repeatedly on one service, which works because planning
        // does not claim the id.
        const auto plan = fixture.plan(app, MultiAppEngine::clone, c.destination);
        const bool warned = std::ranges::any_of(plan.warnings, [&](const std::string& w) { return w.starts_with(warning); });
        EXPECT_EQ(warned, c.warned) << c.destination;
    }
}

// A clone of a flagged application is started directly, so the warning applies. The generic
// isolated instance still goes through open -n and does not get this text. Only the boolean true
// counts as the flag: false and the string YES are both ignored.
TEST(MultiAppCreatePlan, LaunchOnceApplicationsAreWarnedOnlyWhereTheyStartDirectly)
{
    const std::string clone = "应用声明了 LSMultipleInstancesProhibited，open -n 会被 LaunchServices 忽略；启动时会直接执行应用主程序。";
    const struct {
        const char* name;
        std::string identifier;
        MultiAppEngine engine;
        std::string extra;
        bool warned;
    } cases[] = {
        {"clone", "com.example.foo", MultiAppEngine::clone, kProhibited, true},
        {"isolated generic", "com.example.foo", MultiAppEngine::isolated, kProhibited, false},
        {"false", "com.example.foo", MultiAppEngine::clone, "<key>LSMultipleInstancesProhibited</key><false/>", false},
        {"text", "com.example.foo", MultiAppEngine::clone, "<key>LSMultipleInstancesProhibited</key><string>YES</string>", false},
    };
    for (const auto& c : cases) {
        PlanningService fixture;
        const auto plan = fixture.plan(fixture.application(c.identifier, c.extra), c.engine);
        EXPECT_EQ(std::ranges::find(plan.warnings, clone) != plan.warnings.end(), c.warned) << c.name;
    }
}

TEST(MultiAppCreatePlan, NamesAndTargets)
{
    PlanningService fixture;
    const auto app = fixture.application();
    EXPECT_EQ(fixture.plan(app, std::nullopt, std::nullopt, "").instanceName, "Foo 实例");
    // Only an empty name is replaced by the default; a single space is kept and not trimmed.
    EXPECT_EQ(fixture.plan(app, std::nullopt, std::nullopt, " ").instanceName, " ");
    // The target is looked up among the saved applications, so the record must be stored before
    // the plan is asked for. The upper-case target then finds com.example.foo, so case is ignored.
    fixture.service.store().saveApplications({app});
    const auto byTarget = fixture.service.createPlan("COM.EXAMPLE.FOO", "x", std::nullopt, std::nullopt, kInstance);
    EXPECT_EQ(byTarget.application, app);
    try {
        (void)fixture.service.createPlan("no such app", "x", std::nullopt, std::nullopt, kInstance);
        ADD_FAILURE() << "planned";
    } catch (const MultiAppError& error) {
        EXPECT_EQ(error, MultiAppError::notFound("no such app"));
    }
}

} // namespace
} // namespace tessra::test
