#include "TessraBuiltins/MultiApp/Identity/MultiAppIsolationAnalyzer.h"

#include "Platform/Files/UserFolders.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"
#include "TessraCore/Foundation/PathComponent.h"

#include <filesystem>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kShared = "共享";
constexpr std::string_view kIsolated = "隔离";
constexpr std::string_view kNotApplicable = "不适用";

/// What the rows are computed from, for a preview or an instance alike.
struct Subject {
    MultiAppEngine engine = MultiAppEngine::isolated;
    /// The identifier the instance runs under.
    std::string runningIdentifier;
    bool adapterSupportsProfile = false;
    bool isSandboxed = false;
    /// The instance's own data folder; none before the instance exists.
    std::optional<fs::path> dataPath;
    /// Only a preview knows the entitlements.
    bool withGroups = false;
    std::vector<std::string> appGroups;
    std::vector<std::string> keychainGroups;
};

bool keepsDataApart(MultiAppEngine engine) noexcept
{
    return engine == MultiAppEngine::clone || engine == MultiAppEngine::virtualized;
}

/// `folder/<name>` for a name that can stand as one component; an empty path otherwise,
/// so that a stored identifier such as ".." never names a place outside the folder.
fs::path below(const fs::path& folder, const std::string& name)
{
    return isSafePathComponent(name) ? folder / name : fs::path();
}

bool entryExists(const fs::path& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(fs::symlink_status(path, error));
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

MultiAppIsolationCheck row(std::string category, const fs::path& path, bool shared, std::string_view status,
                           std::string detail)
{
    return {std::move(category), path.string(), entryExists(path), shared, std::string(status), std::move(detail)};
}

std::vector<MultiAppIsolationCheck> checks(const Subject& subject)
{
    const std::string& identifier = subject.runningIdentifier;
    const bool apart = keepsDataApart(subject.engine);
    const bool dataShared = !apart && !subject.adapterSupportsProfile;
    const bool settingsShared = !apart;
    std::vector<MultiAppIsolationCheck> rows;

    const fs::path defaultData = below(UserFolders::applicationSupportDirectory(), identifier);
    const fs::path dataPath = dataShared ? defaultData : subject.dataPath.value_or(fs::path());
    rows.push_back(row("用户数据", dataPath, dataShared, dataShared ? kShared : kIsolated,
                       dataShared ? "实例与原版应用使用同一个数据目录。" : "实例使用自己的数据目录。"));

    const fs::path preferences = isSafePathComponent(identifier)
        ? below(UserFolders::preferencesDirectory(), identifier + ".plist")
        : fs::path();
    rows.push_back(row("偏好设置", preferences, settingsShared, settingsShared ? kShared : kIsolated,
                       settingsShared ? "偏好设置按原版的 Bundle ID 保存，实例之间共用。"
                                      : "偏好设置按实例自己的 Bundle ID 保存。"));

    const fs::path caches = below(UserFolders::cachesDirectory(), identifier);
    rows.push_back(row("缓存", caches, settingsShared, settingsShared ? kShared : kIsolated,
                       settingsShared ? "缓存目录与原版应用共用。" : "缓存目录按实例自己的 Bundle ID 分开。"));

    const fs::path container = below(UserFolders::homeDirectory() / "Library/Containers", identifier);
    const bool containerShared = settingsShared && subject.isSandboxed;
    rows.push_back(row("沙盒容器", container, containerShared,
                       !subject.isSandboxed ? kNotApplicable : containerShared ? kShared : kIsolated,
                       !subject.isSandboxed ? "应用未启用 App Sandbox，没有沙盒容器。"
                           : containerShared ? "沙盒容器按原版的 Bundle ID 分配，实例之间共用。"
                                             : "沙盒容器按实例自己的 Bundle ID 分配。"));

    if (!subject.withGroups)
        return rows;
    const bool groupsShareable = subject.engine != MultiAppEngine::virtualized;
    const fs::path groupFolder = UserFolders::homeDirectory() / "Library/Group Containers";
    std::vector<std::string> groupPaths;
    bool anyGroupExists = false;
    for (const auto& group : subject.appGroups) {
        const fs::path path = below(groupFolder, group);
        anyGroupExists = anyGroupExists || entryExists(path);
        groupPaths.push_back(path.empty() ? group : path.string());
    }
    const bool groupsShared = !subject.appGroups.empty() && groupsShareable;
    rows.push_back({"App Group", joined(groupPaths), anyGroupExists, groupsShared,
                    std::string(subject.appGroups.empty() ? kNotApplicable : groupsShared ? kShared : kIsolated),
                    subject.appGroups.empty() ? "应用没有声明 App Group。" : "App Group 容器由同一开发者的所有实例共用。"});

    const bool keychainShared = !subject.keychainGroups.empty() && groupsShareable;
    rows.push_back({"钥匙串", joined(subject.keychainGroups), false, keychainShared,
                    std::string(subject.keychainGroups.empty() ? kNotApplicable : keychainShared ? kShared : kIsolated),
                    subject.keychainGroups.empty() ? "应用没有声明钥匙串共享组。" : "钥匙串共享组中的凭据由各实例共用。"});
    return rows;
}

std::string_view engineNote(MultiAppEngine engine) noexcept
{
    switch (engine) {
    case MultiAppEngine::isolated: return "独立实例启动原版应用的新进程，只有应用支持配置目录参数时数据才会分开。";
    case MultiAppEngine::native: return "原生多进程只分离进程，数据与原版应用共用。";
    case MultiAppEngine::profile: return "独立配置目录依靠应用自己的配置目录参数分开数据。";
    case MultiAppEngine::clone: return "应用克隆使用新的 Bundle ID，偏好设置、缓存与容器都与原版分开。";
    case MultiAppEngine::virtualized: return "系统级隔离在独立的系统环境中运行应用。";
    }
    return {};
}

MultiAppIsolationReport makeReport(const Uuid& id, std::string name, int level, const Subject& subject,
                                   std::vector<std::string> notes)
{
    MultiAppIsolationReport report;
    report.instanceID = id;
    report.instanceName = std::move(name);
    report.engine = subject.engine;
    report.level = level;
    report.checks = checks(subject);
    for (const auto& check : report.checks) {
        if (check.sharedAcrossInstances)
            report.sharedResources.push_back(check.category);
    }
    report.notes = std::move(notes);
    return report;
}

} // namespace

MultiAppIsolationReport MultiAppIsolationAnalyzer::preview(const MultiAppApplication& application,
                                                           const MultiAppCompatibilityReport& compatibility) noexcept
{
    try {
        Subject subject;
        subject.engine = compatibility.recommendedEngine;
        // A clone's own identifier is made with the instance; until then its places are
        // named after the original's.
        subject.runningIdentifier = application.bundleIdentifier;
        subject.adapterSupportsProfile = MultiAppAdapters::adapter(application).supportsProfile;
        subject.isSandboxed = application.isSandboxed;
        subject.withGroups = true;
        subject.appGroups = application.structure.appGroups;
        subject.keychainGroups = application.structure.keychainAccessGroups;
        const std::string label(localizedName(subject.engine));
        return makeReport(Uuid{}, application.name + " 实例", compatibility.isolationLevel, subject,
                          {"预览基于推荐引擎 " + label + "，实例尚未创建。", std::string(engineNote(subject.engine))});
    } catch (...) {
        return {};
    }
}

MultiAppIsolationReport MultiAppIsolationAnalyzer::report(const MultiAppInstance& instance) noexcept
{
    try {
        Subject subject;
        subject.engine = instance.engine;
        subject.runningIdentifier = instance.engine == MultiAppEngine::clone ? instance.instanceBundleIdentifier
                                                                             : instance.originalBundleIdentifier;
        const auto adapter = instance.adapterID ? MultiAppAdapters::adapter(*instance.adapterID) : std::nullopt;
        subject.adapterSupportsProfile = adapter && adapter->supportsProfile;
        subject.isSandboxed = instance.isSandboxed.value_or(false);
        subject.dataPath = instance.dataPath.path;
        return makeReport(instance.id, instance.name, instance.isolationLevel, subject,
                          {std::string(engineNote(instance.engine))});
    } catch (...) {
        return {};
    }
}

} // namespace tessra
