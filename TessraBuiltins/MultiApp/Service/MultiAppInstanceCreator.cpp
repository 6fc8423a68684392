#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceCreator.h"

#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppProcessManager.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppServiceTask.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using MultiAppEntries::entryExists;

constexpr auto kToolTimeout = std::chrono::seconds{20};
constexpr std::string_view kSips = "/usr/bin/sips";
constexpr std::string_view kDefaultProfileArgument = "--user-data-dir=%@";
constexpr std::string_view kIconFile = "Metadata/InstanceIcon.icns";

bool isInside(const fs::path& path, const fs::path& folder)
{
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

std::string joined(const std::vector<std::string>& items, std::string_view separator)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : std::string(separator)) + item;
    return text;
}

std::string lowercased(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// What a creation made inside the instance directory, so a failure removes exactly that
/// and never what stood there before.
class CreatedEntries final {
public:
    explicit CreatedEntries(fs::path instanceDirectory)
        : m_instanceDirectory(std::move(instanceDirectory))
    {
    }

    /// Makes `folder` with its missing parents, noting those from the instance directory down.
    void makeDirectories(const fs::path& folder)
    {
        std::vector<fs::path> missing;
        for (fs::path level = folder; isInside(level, m_instanceDirectory) && !entryExists(level); level = level.parent_path())
            missing.push_back(level);
        fs::create_directories(folder);
        m_made.insert(m_made.end(), missing.rbegin(), missing.rend());
    }

    /// Notes `entry` as made by this creation unless it stood there already.
    void noteUnlessPresent(const fs::path& entry, bool presentBefore)
    {
        if (!presentBefore)
            m_made.push_back(entry);
    }

    /// Removes what was noted, the newest first; failures are ignored.
    void removeAll() noexcept
    {
        for (auto entry = m_made.rbegin(); entry != m_made.rend(); ++entry) {
            std::error_code ignored;
            fs::remove_all(*entry, ignored);
        }
    }

private:
    fs::path m_instanceDirectory;
    std::vector<fs::path> m_made;
};

std::string profileArgumentText(const MultiAppAdapter& adapter)
{
    return adapter.profileArgument.value_or(std::string(kDefaultProfileArgument));
}

struct EnginePart {
    std::vector<MultiAppOperation> operations;
    std::vector<std::string> warnings;
    MultiAppRiskLevel risk = MultiAppRiskLevel::r1;
    std::optional<MultiAppSigningPlan> signingPlan;
};

EnginePart clonePart(const MultiAppApplication& app, const MultiAppAdapter& adapter, MultiAppSigningPlan signing,
                     const std::string& versionFolder)
{
    const bool nested = app.structure.hasNestedComponents();
    const std::string components = nested ? joined(app.structure.componentSummary(), "、") : "无";
    EnginePart part;
    part.operations = {
        {"分析应用结构", "读取 Bundle、签名、Sandbox 与嵌套组件", true},
        {"复制应用包", "复制到实例 Versions/" + versionFolder, true},
        {"生成实例身份", "实例 Bundle ID：" + signing.instanceBundleIdentifier, true},
        {"修改主应用 Bundle ID", app.bundleIdentifier + " → " + signing.instanceBundleIdentifier, true},
        {"处理嵌套组件身份", components, nested},
        {"处理 Entitlements 与 Provisioning Profile",
         signing.removesProvisioningProfile ? "调整 application-identifier 并移除不匹配的 profile"
                                            : "保留原 Entitlements，仅调整与新 Bundle ID 相关的标识",
         true},
        {"按嵌套顺序重新签名", "签名身份：" + signing.identity, true},
        {"验证签名与结构", "codesign --verify --deep --strict", true},
    };
    part.warnings = signing.warnings;
    if (adapter.supportsProfile) {
        if (app.isSandboxed) {
            part.warnings.push_back("应用启用了 App Sandbox；克隆实例使用新 Bundle ID 对应的独立沙盒容器，启动时不再传入外部 --user-data-dir。");
        } else {
            part.operations.push_back({"附加独立数据目录", "open -n 与 " + profileArgumentText(adapter) + " 同时使用", true});
            part.warnings.push_back("Electron/Chromium 的用户数据目录由应用按名称解析，仅修改 Bundle ID 不会隔离；启动时会同时传入独立 --user-data-dir。");
        }
    }
    part.risk = nested ? MultiAppRiskLevel::r4 : MultiAppRiskLevel::r3;
    part.signingPlan = std::move(signing);
    return part;
}

EnginePart isolatedPart(const MultiAppAdapter& adapter)
{
    EnginePart part;
    const bool profiles = adapter.supportsProfile;
    part.operations = {
        {"分析应用结构", "读取 Bundle 与签名", true},
        {"生成实例身份", "记录启动参数与来源应用", true},
        {profiles ? "启动新进程并隔离数据" : "启动新进程",
         profiles ? "open -n 与 " + profileArgumentText(adapter) + " 同时使用"
                  : "使用 open -n；应用未提供官方数据目录参数，不保证数据隔离",
         true},
        {"复制应用包", "独立实例引擎不复制应用", false},
    };
    part.warnings.push_back(profiles ? "启动时会同时使用新进程与独立数据目录；应用若自行写死数据目录，仍可能共享数据。"
                                     : "该应用没有检测到官方配置目录参数，实例会请求新进程，但无法保证数据隔离，部分应用可能直接激活已有实例。");
    return part;
}

std::string engineLabels(const std::vector<MultiAppEngine>& engines)
{
    std::vector<std::string> labels;
    for (const auto engine : engines)
        labels.emplace_back(localizedName(engine));
    return labels.empty() ? "无" : joined(labels, "、");
}

bool prohibitsMultipleInstances(const fs::path& bundle)
{
    const auto info = MultiAppService::readInfoPlist(bundle);
    if (!info)
        return false;
    const auto value = info->find("LSMultipleInstancesProhibited");
    return value != info->end() && value->is_boolean() && value->get<bool>();
}

int isolationLevel(MultiAppEngine engine)
{
    switch (engine) {
    case MultiAppEngine::isolated: return 1;
    case MultiAppEngine::native: return 0;
    case MultiAppEngine::profile: return 2;
    case MultiAppEngine::clone: return 2;
    case MultiAppEngine::virtualized: return 4;
    }
    return 0;
}

} // namespace

/// Lets go of a failed creation's lock and removes its file: no instance keeps it.
void MultiAppInstanceCreator::forgetLock(std::optional<MultiAppInstanceLock>& lock, const Uuid& id) const noexcept
{
    lock.reset();
    MultiAppInstanceLock::removeLockFile(m_service.storageDirectory(), id);
}

namespace {

/// Creation's own checks of the re-signed copy, after the identity engine's.
void checkCopy(const fs::path& copy, const std::string& instanceBundleIdentifier)
{
    const auto info = MultiAppService::readInfoPlist(copy);
    const auto identifier = info ? info->find("CFBundleIdentifier") : Json::const_iterator{};
    if (!info || identifier == info->end() || !identifier->is_string() || identifier->get<std::string>() != instanceBundleIdentifier)
        throw MultiAppError::operationFailed("副本 Bundle ID 与实例身份不一致，已停止创建。");
    const auto executable = info->find("CFBundleExecutable");
    std::error_code error;
    if (executable == info->end() || !executable->is_string()
        || !fs::exists(copy / "Contents/MacOS" / fs::path(executable->get<std::string>()), error))
        throw MultiAppError::operationFailed("副本缺少主程序，已停止创建。");
}

} // namespace

MultiAppInstanceCreator::MultiAppInstanceCreator(MultiAppService& service) noexcept
    : m_service(service)
{
}

MultiAppCreatePlan MultiAppInstanceCreator::plan(const MultiAppApplication& application, std::string_view name,
                                                 std::optional<MultiAppEngine> requested,
                                                 const std::optional<fs::path>& destination, const Uuid& instanceID) const
{
    const auto& functions = m_service.functions();
    MultiAppApplication app = application;
    try {
        app = functions.inspect(application.path, true).value_or(application);
    } catch (const std::exception&) {
        // The given record stands in for a bundle that cannot be read again.
    }
    const MultiAppCompatibilityReport report = functions.analyze(app);

    MultiAppEngine engine = requested.value_or(report.recommendedEngine);
    if (engine == MultiAppEngine::native || engine == MultiAppEngine::profile)
        engine = MultiAppEngine::isolated;
    if (engine == MultiAppEngine::virtualized)
        throw MultiAppError::incompatible("系统级隔离 引擎尚未实现。当前版本不会静默切换到其他引擎。");
    if (report.grade == MultiAppCompatibilityGrade::f)
        throw MultiAppError::incompatible("应用结构不足以安全创建实例：" + joined(report.warnings, " "));
    if (std::ranges::find(report.supportedEngines, engine) == report.supportedEngines.end())
        throw MultiAppError::incompatible(app.name + " 不支持 " + std::string(localizedName(engine)) + " 引擎。可用引擎："
                                          + engineLabels(report.supportedEngines));

    const MultiAppAdapter adapter = MultiAppAdapters::adapter(app);
    const fs::path base = destination ? MultiAppService::standardizedPath(*destination)
                                      : m_service.storageDirectory() / "Instances";
    const fs::path instanceDirectory = base / instanceID.text();

    MultiAppCreatePlan plan;
    plan.application = app;
    plan.applicationName = app.name;
    plan.bundleIdentifier = app.bundleIdentifier;
    plan.instanceID = instanceID;
    plan.instanceName = name.empty() ? app.name + " 实例" : std::string(name);
    plan.engine = engine;
    plan.instanceDirectory = FileUrl{instanceDirectory, true};
    plan.warnings = report.warnings;

    if (engine == MultiAppEngine::clone || !app.isSandboxed) {
        plan.dataPath = FileUrl{instanceDirectory / "Data", true};
    } else {
        const fs::path container = MultiAppService::containerDataDirectory(app.bundleIdentifier, instanceID);
        plan.dataPath = FileUrl{container, true};
        plan.warnings.push_back("该应用启用了 App Sandbox，实例数据目录将位于其容器内：" + container.string() + "。");
    }
    const std::string versionFolder = MultiAppService::versionDirectoryName(app.version, app.buildVersion);
    // The warning is for a folder outside the data directory: compared by whole components,
    // so a sibling whose name merely begins the same way is outside too.
    if (destination && !isInside(base, m_service.storageDirectory()))
        plan.warnings.push_back("实例将存储在 Tessra 数据目录之外：" + base.string() + "。请自行管理备份与清理。");

    EnginePart part = engine == MultiAppEngine::clone
                        ? clonePart(app, adapter, functions.signingPlan(app, instanceID, plan.instanceName), versionFolder)
                        : isolatedPart(adapter);
    plan.operations = std::move(part.operations);
    plan.warnings.insert(plan.warnings.end(), part.warnings.begin(), part.warnings.end());
    plan.riskLevel = part.risk;
    plan.signingPlan = std::move(part.signingPlan);
    plan.requiresResign = plan.signingPlan.has_value();
    plan.willModifyBundleIdentifier = plan.signingPlan.has_value();
    plan.instanceBundleIdentifier = plan.signingPlan ? plan.signingPlan->instanceBundleIdentifier : app.bundleIdentifier;
    plan.applicationPath = engine == MultiAppEngine::clone
                             ? FileUrl{instanceDirectory / "Current" / app.path.path.filename(), true}
                             : app.path;

    if ((engine == MultiAppEngine::clone || adapter.supportsProfile) && prohibitsMultipleInstances(app.path.path)) {
        plan.warnings.push_back(adapter.supportsProfile
                                    ? "应用声明了 LSMultipleInstancesProhibited，open -n 会被 LaunchServices 忽略；启动时会直接执行应用主程序，并传入独立 --user-data-dir。"
                                    : "应用声明了 LSMultipleInstancesProhibited，open -n 会被 LaunchServices 忽略；启动时会直接执行应用主程序。");
    }
    return plan;
}

MultiAppInstance MultiAppInstanceCreator::create(const MultiAppCreatePlan& plan, const std::optional<fs::path>& iconSource)
{
    MultiAppStore& store = m_service.store();
    // Held for the whole run: an instance folder without a record whose lock is taken is
    // one being made, which the start-up repair leaves alone.
    std::optional<MultiAppInstanceLock> lock(std::in_place, m_service.storageDirectory(), plan.instanceID);
    if (store.instance(plan.instanceID))
        throw MultiAppError::operationFailed("实例 " + plan.instanceID.text() + " 已存在。");

    const MultiAppApplication& app = plan.application;
    const fs::path directory = plan.instanceDirectory.path;
    const MultiAppAdapter adapter = MultiAppAdapters::adapter(app);
    CreatedEntries made(directory);
    MultiAppInstance instance;
    try {
        for (const char* folder : {"Versions", "Data", "Config", "Metadata", "Backup"})
            made.makeDirectories(directory / folder);
        const bool iconPresent = entryExists(directory / kIconFile);
        const auto icon = installInstanceIcon(iconSource, directory, m_service.tools());
        made.noteUnlessPresent(directory / kIconFile, iconPresent);

        std::optional<MultiAppSigningSummary> summary;
        if (plan.engine == MultiAppEngine::clone) {
            const fs::path versionFolder = directory / "Versions" / MultiAppService::versionDirectoryName(app.version, app.buildVersion);
            made.makeDirectories(versionFolder);
            const fs::path copy = versionFolder / app.path.path.filename();
            made.noteUnlessPresent(copy, entryExists(copy));
            m_service.copyApplication(app.path.path, copy);
            const std::string preferred = plan.signingPlan ? plan.signingPlan->instanceBundleIdentifier
                                                           : plan.instanceBundleIdentifier;
            summary = m_service.functions().apply(FileUrl{copy, true}, app.bundleIdentifier, plan.instanceID,
                                                  plan.instanceName, preferred, plan.signingPlan, icon);
            checkCopy(copy, summary->instanceBundleIdentifier);
            for (const char* entry : {"Current", ".Current.new", ".Current.old"})
                made.noteUnlessPresent(directory / entry, entryExists(directory / entry));
            MultiAppService::switchCurrent(versionFolder, directory);
        }

        instance.id = plan.instanceID;
        instance.name = plan.instanceName;
        instance.originalApplicationID = app.id;
        instance.originalBundleIdentifier = app.bundleIdentifier;
        instance.instanceBundleIdentifier = plan.instanceBundleIdentifier;
        instance.engine = plan.engine;
        instance.applicationPath = plan.applicationPath;
        instance.sourceApplicationPath = app.path;
        instance.dataPath = plan.dataPath;
        instance.configurationPath = FileUrl{directory / "Config", true};
        instance.instanceDirectory = plan.instanceDirectory;
        instance.version = app.version;
        instance.buildVersion = app.buildVersion;
        instance.sourceVersion = app.version;
        instance.sourceBuildVersion = app.buildVersion;
        instance.sourceTeamIdentifier = app.teamIdentifier;
        instance.sourceExecutableSHA256 = app.executableSHA256;
        instance.compatibilityGrade = m_service.functions().analyze(app).grade;
        instance.updatePolicy = store.loadConfig().defaultUpdatePolicy;
        instance.updateState = MultiAppInstanceUpdateState::upToDate;
        if (plan.engine == MultiAppEngine::clone && app.isSandboxed) {
            instance.isolationLevel = 2;
        } else {
            instance.isolationLevel = isolationLevel(plan.engine);
            if (adapter.supportsProfile && adapter.profileArgument)
                instance.launchArguments = {MultiAppProcessManager::profileArgument(*adapter.profileArgument, plan.dataPath.path)};
        }
        instance.adapterID = adapter.id;
        instance.isSandboxed = app.isSandboxed;
        instance.signing = summary;
        instance.customIconPath = icon;
        instance.createdAt = MultiAppDate::now();
        instance.updatedAt = MultiAppDate::now();
        instance.notes = plan.warnings;
        if (summary) {
            for (const auto& warning : summary->warnings) {
                if (std::ranges::find(plan.warnings, warning) == plan.warnings.end())
                    instance.notes.push_back(warning);
            }
        }
        store.upsertInstance(instance);
    } catch (const MultiAppError&) {
        made.removeAll();
        forgetLock(lock, plan.instanceID);
        throw;
    } catch (const std::exception& error) {
        made.removeAll();
        forgetLock(lock, plan.instanceID);
        throw MultiAppError::operationFailed(error.what());
    }

    try {
        JSONCoding::write(instance, directory / "Metadata/identity.json");
    } catch (const std::exception&) {
        // The record in instances.json is what the service reads; this copy is for people.
    }
    std::string log = "创建实例 " + instance.name + "（" + std::string(rawValue(instance.engine)) + "，"
                    + instance.originalBundleIdentifier;
    if (instance.signing)
        log += "，实例 Bundle ID " + instance.signing->instanceBundleIdentifier;
    store.appendLog(log + "）");

    MultiAppServiceTask::record(store, MultiAppServiceTask::make("create", instance.id.text(), "已创建 " + instance.name, true));
    return instance;
}

std::optional<FileUrl> MultiAppInstanceCreator::installInstanceIcon(const std::optional<fs::path>& source,
                                                                    const fs::path& instanceDirectory,
                                                                    const ToolPaths& tools) noexcept
{
    try {
        std::error_code error;
        if (!source || source->empty() || !fs::exists(*source, error))
            return std::nullopt;
        const fs::path target = instanceDirectory / kIconFile;
        fs::create_directories(target.parent_path(), error);
        fs::remove(target, error);
        // Absolute, so a picture whose name begins with "-" is never read as an option.
        const fs::path picture = fs::absolute(*source);
        if (lowercased(picture.extension().string()) == ".icns") {
            if (!fs::copy_file(picture, target, error) || error)
                return std::nullopt;
            return FileUrl{target, false};
        }
        const auto converted = MultiAppShell::run(std::string(kSips),
                                                  {"-s", "format", "icns", picture.string(), "--out", target.string()},
                                                  kToolTimeout, tools);
        if (converted && converted->status == 0 && fs::exists(target, error))
            return FileUrl{target, false};
    } catch (...) {
        // No custom icon: the instance shows its application's.
    }
    return std::nullopt;
}

} // namespace tessra
