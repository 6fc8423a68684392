#include "tests/TessraBuiltins/MultiAppRecords/RecordSamples.h"

#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessra::test {
namespace {

TEST(MultiAppRecordMembers, DisplayVersionAddsANonEmptyBuildInParentheses)
{
    MultiAppApplication app;
    app.version = "2.1";
    EXPECT_EQ(app.displayVersion(), "2.1");
    app.buildVersion = "210";
    EXPECT_EQ(app.displayVersion(), "2.1 (210)");
    app.version = "";
    EXPECT_EQ(app.displayVersion(), " (210)");
}

TEST(MultiAppRecordMembers, NestedComponentsAreTheSevenCodeUnitLists)
{
    using List = std::vector<std::string> MultiAppStructureInfo::*;
    for (List list : {&MultiAppStructureInfo::frameworks, &MultiAppStructureInfo::helpers,
                      &MultiAppStructureInfo::xpcServices, &MultiAppStructureInfo::plugIns,
                      &MultiAppStructureInfo::appExtensions, &MultiAppStructureInfo::loginItems,
                      &MultiAppStructureInfo::watchApps}) {
        MultiAppStructureInfo structure;
        (structure.*list).push_back("X");
        EXPECT_TRUE(structure.hasNestedComponents());
        EXPECT_EQ(structure.componentSummary().size(), 1U);
    }
    MultiAppStructureInfo groupsOnly;
    groupsOnly.appGroups = {"group.a"};
    groupsOnly.keychainAccessGroups = {"TEAM.a"};
    groupsOnly.architectures = {"arm64"};
    groupsOnly.hasProvisioningProfile = true;
    groupsOnly.hasElectronFramework = true;
    EXPECT_FALSE(groupsOnly.hasNestedComponents());
    EXPECT_TRUE(groupsOnly.componentSummary().empty());
}

TEST(MultiAppRecordMembers, ComponentSummaryCountsEachNonEmptyListInOrder)
{
    MultiAppStructureInfo structure;
    structure.watchApps = {"W.app"};
    structure.frameworks = {"A.framework", "B.framework"};
    structure.loginItems = {"L.app"};
    structure.appExtensions = {"S.appex", "T.appex", "U.appex"};
    structure.xpcServices = {"R.xpc"};
    structure.plugIns = {"P.bundle"};
    structure.helpers = {"H.app"};
    EXPECT_EQ(structure.componentSummary(),
              (std::vector<std::string>{"2 个 Framework", "1 个 Helper", "1 个 XPC 服务", "1 个 PlugIn", "3 个扩展",
                                        "1 个登录项", "1 个 Watch App"}));
    structure.helpers.clear();
    structure.plugIns.clear();
    EXPECT_EQ(structure.componentSummary(),
              (std::vector<std::string>{"2 个 Framework", "1 个 XPC 服务", "3 个扩展", "1 个登录项", "1 个 Watch App"}));
}

TEST(MultiAppRecordMembers, LevelNameCoversTheFiveLevelsAndAnythingElse)
{
    const struct {
        int level;
        const char* name;
    } cases[] = {{0, "L0 仅进程分离"},   {1, "L1 应用副本分离"}, {2, "L2 配置隔离"},  {3, "L3 主要数据隔离"},
                 {4, "L4 系统级隔离"},   {5, "未知隔离等级"},    {-1, "未知隔离等级"}};
    for (const auto& c : cases) {
        MultiAppIsolationReport report;
        report.level = c.level;
        EXPECT_EQ(report.levelName(), c.name) << c.level;
    }
}

TEST(MultiAppRecordMembers, RenamedComponentsNeedBothIdentifiersAndADifference)
{
    const auto component = [](const char* path, std::optional<std::string> original, std::optional<std::string> renamed) {
        return MultiAppComponentPlan{path, "plugIns", std::move(original), std::move(renamed)};
    };
    MultiAppSigningPlan plan;
    plan.components = {component("a", "x", "x.tessra"), component("b", "y", "y"), component("c", {}, "z"),
                       component("d", "w", {}),         component("e", {}, {}),   component("f", "v", "v.tessra")};
    const auto renamed = plan.renamedComponents();
    ASSERT_EQ(renamed.size(), 2U);
    EXPECT_EQ(renamed[0].path, "a");
    EXPECT_EQ(renamed[1].path, "f");
}

TEST(MultiAppRecordMembers, EnumerationTextsAreTheShownOnes)
{
    EXPECT_EQ(localizedName(MultiAppEngine::isolated), "独立实例");
    EXPECT_EQ(localizedName(MultiAppEngine::native), "原生多进程（旧）");
    EXPECT_EQ(localizedName(MultiAppEngine::profile), "独立配置目录（旧）");
    EXPECT_EQ(localizedName(MultiAppEngine::clone), "应用克隆");
    EXPECT_EQ(localizedName(MultiAppEngine::virtualized), "系统级隔离");
    EXPECT_EQ(verdict(MultiAppCompatibilityGrade::a), "有明确证据支持多开与隔离，推荐使用");
    EXPECT_EQ(verdict(MultiAppCompatibilityGrade::f), "已确认存在严重兼容性问题，禁止自动执行");
    EXPECT_EQ(operationName(MultiAppRiskLevel::r3), "修改 Bundle ID");
    EXPECT_EQ(operationName(MultiAppRiskLevel::r7), "修改系统级文件或权限");
    EXPECT_EQ(localizedName(MultiAppInstanceUpdatePolicy::disabled), "永不自动更新");
    EXPECT_EQ(localizedName(MultiAppInstanceUpdateState::staging), "正在创建副本");
    EXPECT_EQ(localizedName(MultiAppInstanceUpdateState::rolledBack), "已回滚");
    EXPECT_LT(MultiAppCompatibilityGrade::a, MultiAppCompatibilityGrade::b);
    EXPECT_LT(MultiAppCompatibilityGrade::d, MultiAppCompatibilityGrade::f);
}

template <class E>
void expectEveryCaseReadsBack()
{
    for (const E value : allCases<E>()) {
        const Json text = value;
        EXPECT_EQ(json::decodeRawValue<E>(text), value) << text.dump();
        EXPECT_FALSE(rawValue(value).empty());
    }
}

TEST(MultiAppRecordMembers, EveryEnumerationCaseReadsBackFromItsText)
{
    expectEveryCaseReadsBack<MultiAppEngine>();
    expectEveryCaseReadsBack<MultiAppCompatibilityGrade>();
    expectEveryCaseReadsBack<MultiAppRiskLevel>();
    expectEveryCaseReadsBack<MultiAppSignatureStatus>();
    expectEveryCaseReadsBack<MultiAppInstanceUpdatePolicy>();
    expectEveryCaseReadsBack<MultiAppInstanceUpdateState>();
    expectEveryCaseReadsBack<MultiAppTaskStatus>();
    EXPECT_EQ(allCases<MultiAppInstanceUpdateState>().size(), 12U);
    EXPECT_EQ(allCases<MultiAppRiskLevel>().size(), 8U);
    EXPECT_EQ(rawValue(MultiAppSignatureStatus::notSigned), "unsigned");
}

TEST(MultiAppError, EveryCaseShowsItsPrefixAndMessage)
{
    using Case = MultiAppError::Case;
    const struct {
        MultiAppError error;
        const char* text;
    } cases[] = {
        {MultiAppError::invalidArguments("x"), "参数错误：x"},
        {MultiAppError::notFound("/Applications/A.app"), "未找到目标：/Applications/A.app"},
        {MultiAppError::incompatible("x"), "不兼容：x"},
        {MultiAppError::permissionDenied("x"), "权限不足：x"},
        {MultiAppError::signingFailed("x"), "签名失败：x"},
        {MultiAppError::backupFailed("x"), "备份失败：x"},
        {MultiAppError::updateFailed("x"), "更新失败：x"},
        {MultiAppError::rollbackFailed("x"), "回滚失败：x"},
        {MultiAppError::taskRunning("x"), "任务仍在运行：x"},
        {MultiAppError::confirmationRequired("x"), "需要用户确认：x"},
        {MultiAppError::operationFailed("x"), "操作失败：x"},
        {MultiAppError::cancelled("ignored"), "用户取消"},
        {MultiAppError(Case::notFound, ""), "未找到目标："},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.errorDescription(), c.text);
        EXPECT_STREQ(c.error.what(), c.text);
    }
}

TEST(MultiAppError, EqualityComparesCaseAndMessage)
{
    EXPECT_EQ(MultiAppError::notFound("a"), MultiAppError(MultiAppError::Case::notFound, "a"));
    EXPECT_FALSE(MultiAppError::notFound("a") == MultiAppError::notFound("b"));
    EXPECT_FALSE(MultiAppError::notFound("a") == MultiAppError::incompatible("a"));
    EXPECT_FALSE(MultiAppError::cancelled() == MultiAppError::cancelled("x"));
    try {
        throw MultiAppError::taskRunning("工作");
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "任务仍在运行：工作");
    }
}

} // namespace
} // namespace tessra::test
