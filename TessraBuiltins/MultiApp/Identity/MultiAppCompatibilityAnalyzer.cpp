#include "TessraBuiltins/MultiApp/Identity/MultiAppCompatibilityAnalyzer.h"

#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace tessra {
namespace {

std::string versionText(const OperatingSystemVersion& version)
{
    return std::to_string(version.majorVersion) + "." + std::to_string(version.minorVersion) + "."
        + std::to_string(version.patchVersion);
}

/// Compares dotted version text with the system's numbers, part by part; a missing or
/// non-numeric part counts 0.
bool isAtMost(std::string_view minimum, const OperatingSystemVersion& system)
{
    const std::int64_t systemParts[] = {system.majorVersion, system.minorVersion, system.patchVersion};
    std::size_t at = 0;
    for (std::size_t index = 0; at <= minimum.size(); ++index) {
        const std::size_t dot = std::min(minimum.find('.', at), minimum.size());
        std::int64_t part = 0;
        for (std::size_t i = at; i < dot && minimum[i] >= '0' && minimum[i] <= '9' && part < 1'000'000'000; ++i)
            part = part * 10 + (minimum[i] - '0');
        const std::int64_t systemPart = index < 3 ? systemParts[index] : 0;
        if (part != systemPart)
            return part < systemPart;
        at = dot + 1;
    }
    return true;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

bool executableExists(const MultiAppApplication& application)
{
    if (!application.executablePath)
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(application.executablePath->path, error);
}

} // namespace

MultiAppCompatibilityReport MultiAppCompatibilityAnalyzer::analyze(const MultiAppApplication& application) noexcept
{
    return analyze(application, OperatingSystemVersion::current());
}

MultiAppCompatibilityReport MultiAppCompatibilityAnalyzer::analyze(const MultiAppApplication& app,
                                                                   const OperatingSystemVersion& system) noexcept
{
    try {
        const MultiAppAdapter adapter = MultiAppAdapters::adapter(app);
        const std::string current = versionText(system);
        const std::string executable = app.executablePath ? app.executablePath->path.string() : std::string();
        const std::optional<std::string> team = app.teamIdentifier ? app.teamIdentifier : app.signature.teamIdentifier;
        std::vector<std::string> groups = app.structure.appGroups;
        groups.insert(groups.end(), app.structure.keychainAccessGroups.begin(),
                      app.structure.keychainAccessGroups.end());
        const auto summary = app.structure.componentSummary();

        const bool hasIdentifier = !app.bundleIdentifier.empty();
        const bool hasExecutable = executableExists(app);
        const bool systemRecentEnough = !app.minimumSystemVersion || isAtMost(*app.minimumSystemVersion, system);
        const bool signatureSound = app.signature.status != MultiAppSignatureStatus::invalid;
        const bool noProfile = !app.structure.hasProvisioningProfile;
        const bool notSandboxed = !app.isSandboxed;
        const bool noGroups = groups.empty();

        MultiAppCompatibilityReport report;
        const std::string status(rawValue(app.signature.status));
        report.checks = {
            {"Bundle 信息", hasIdentifier, app.bundleIdentifier},
            {"主程序", hasExecutable, executable},
            {"系统版本", systemRecentEnough, "最低 " + app.minimumSystemVersion.value_or("未声明") + "，当前 " + current},
            {"代码签名", signatureSound, team ? status + "，Team ID：" + *team : status},
            {"Provisioning Profile", noProfile, noProfile ? "无描述文件" : "包含 embedded.provisionprofile"},
            {"App Sandbox", notSandboxed, notSandboxed ? "未启用" : "已启用"},
            {"共享组与钥匙串", noGroups, noGroups ? "无" : joined(groups, ", ")},
            {"嵌套组件", summary.empty(), summary.empty() ? "无" : joined(summary, "、")},
            {"适配器", adapter.supportsProfile, adapter.name},
        };

        if (!hasIdentifier)
            report.warnings.push_back("缺少 Bundle ID。");
        if (!hasExecutable)
            report.warnings.push_back(executable.empty() ? "缺少主程序：Info.plist 未声明 CFBundleExecutable。"
                                                         : "主程序不存在：" + executable + "。");
        if (!systemRecentEnough)
            report.warnings.push_back("需要系统版本 " + *app.minimumSystemVersion + " 或更高，当前为 " + current + "。");
        if (!signatureSound)
            report.warnings.push_back("代码签名无效。");
        if (!noProfile)
            report.warnings.push_back("应用包含 Provisioning Profile，复制后将无法沿用。");
        if (!notSandboxed)
            report.warnings.push_back("应用启用了 App Sandbox，数据保存在系统容器中。");
        if (!noGroups)
            report.warnings.push_back("应用使用 App Group 或钥匙串共享组：" + joined(groups, ", ") + "。");

        if (!hasIdentifier || !hasExecutable || !systemRecentEnough)
            report.grade = MultiAppCompatibilityGrade::f;
        else if (!signatureSound || !noProfile)
            report.grade = MultiAppCompatibilityGrade::d;
        else if (!notSandboxed || !noGroups)
            report.grade = MultiAppCompatibilityGrade::c;
        else if (adapter.supportsProfile)
            report.grade = MultiAppCompatibilityGrade::a;
        else
            report.grade = MultiAppCompatibilityGrade::b;

        const bool isolated = adapter.supportsProfile && notSandboxed;
        report.recommendedEngine = isolated ? MultiAppEngine::isolated : MultiAppEngine::clone;
        if (report.grade != MultiAppCompatibilityGrade::f)
            report.supportedEngines = {report.recommendedEngine, isolated ? MultiAppEngine::clone : MultiAppEngine::isolated};
        report.riskLevel = isolated ? MultiAppRiskLevel::r1
            : app.structure.hasNestedComponents() ? MultiAppRiskLevel::r4
                                                  : MultiAppRiskLevel::r3;
        report.isolationLevel = isolated ? 1 : 2;

        report.evidence = {"适配器：" + adapter.id, "签名：" + status};
        if (team)
            report.evidence.push_back("Team ID：" + *team);
        if (!app.structure.architectures.empty())
            report.evidence.push_back("架构：" + joined(app.structure.architectures, ", "));
        return report;
    } catch (...) {
        // Only memory can run out here; a grade-f report still refuses creation.
        MultiAppCompatibilityReport report;
        report.grade = MultiAppCompatibilityGrade::f;
        report.recommendedEngine = MultiAppEngine::clone;
        report.warnings = {"无法分析该应用。"};
        return report;
    }
}

} // namespace tessra
