#include "TessraBuiltins/MultiApp/Service/MultiAppCommands.h"

#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppJSON.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginStorage.h"

#include <algorithm>
#include <regex>

namespace tessra {
namespace {

constexpr std::string_view kTargetName = "Bundle ID 或应用路径";
constexpr std::string_view kInstanceIDName = "实例 UUID";

/// The service of one call; making it creates the plug-in's folders.
MultiAppService serviceFor(const BuiltinCommandContext& context)
{
    return MultiAppService(context.storage->directory());
}

std::string count(std::size_t number)
{
    return std::to_string(number);
}

MultiAppInspection inspectTarget(MultiAppService& service, const BuiltinCommandContext& context)
{
    const std::string& target = MultiAppCommands::argument(context, 0, kTargetName);
    const auto application = service.resolveApplication(target);
    if (!application)
        throw MultiAppError::notFound(target);
    return service.inspection(*application);
}

} // namespace

const std::string& MultiAppCommands::argument(const BuiltinCommandContext& context, std::size_t position,
                                              std::string_view name)
{
    if (position >= context.arguments.size())
        throw MultiAppError::invalidArguments("缺少参数：" + std::string(name));
    return context.arguments[position];
}

Uuid MultiAppCommands::parseInstanceID(const BuiltinCommandContext& context)
{
    const std::string& text = argument(context, 0, kInstanceIDName);
    // Only the hyphenated form: 8-4-4-4-12 hexadecimal digits.
    static const std::regex canonical("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$");
    std::optional<Uuid> id;
    if (std::regex_match(text, canonical))
        id = Uuid::parse(text);
    if (!id)
        throw MultiAppError::invalidArguments("实例 UUID 格式无效：" + text);
    return *id;
}

CommandResult MultiAppCommands::handleAppList(const BuiltinCommandContext& context)
{
    const auto applications = serviceFor(context).cachedApplications();
    return CommandResult::ok("共 " + count(applications.size()) + " 个应用（缓存）", MultiAppJSON::encodeArray(applications));
}

CommandResult MultiAppCommands::handleAppScan(const BuiltinCommandContext& context)
{
    const auto applications = serviceFor(context).scanApplications();
    return CommandResult::ok("扫描完成，共 " + count(applications.size()) + " 个应用", MultiAppJSON::encodeArray(applications));
}

CommandResult MultiAppCommands::handleAppInfo(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto inspection = inspectTarget(service, context);
    return CommandResult::ok(inspection.application.name + " " + inspection.application.displayVersion(),
                             MultiAppJSON::encode(inspection));
}

CommandResult MultiAppCommands::handleInspect(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto inspection = inspectTarget(service, context);
    const auto& report = inspection.compatibility;
    return CommandResult::ok("兼容性 " + std::string(rawValue(report.grade)) + "，推荐 "
                                 + std::string(localizedName(report.recommendedEngine)),
                             MultiAppJSON::encode(inspection));
}

CommandResult MultiAppCommands::handleInstanceList(const BuiltinCommandContext& context)
{
    const auto instances = serviceFor(context).instances();
    return CommandResult::ok("共 " + count(instances.size()) + " 个实例", MultiAppJSON::encodeArray(instances));
}

CommandResult MultiAppCommands::handleInstanceInfo(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto instance = service.instance(parseInstanceID(context));
    return CommandResult::ok(instance.name, MultiAppJSON::encode(instance));
}

CommandResult MultiAppCommands::handleInstanceRebundle(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto instance = service.rebundleInstance(parseInstanceID(context));
    return CommandResult::ok("实例 Bundle ID：" + instance.instanceBundleIdentifier, MultiAppJSON::encode(instance));
}

CommandResult MultiAppCommands::handleLaunch(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto result = service.launchInstance(parseInstanceID(context), {}, false);
    return CommandResult::ok(result.message, MultiAppJSON::encode(result));
}

CommandResult MultiAppCommands::handleStop(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto result = service.stopInstance(parseInstanceID(context));
    return CommandResult::ok(result.message, MultiAppJSON::encode(result));
}

CommandResult MultiAppCommands::handleIsolation(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto report = service.isolationReport(parseInstanceID(context));
    return CommandResult::ok(report.levelName(), MultiAppJSON::encode(report));
}

CommandResult MultiAppCommands::handleUpdateCheck(const BuiltinCommandContext& context)
{
    const auto detections = serviceFor(context).checkUpdates();
    return CommandResult::ok(detections.empty() ? std::string("没有检测到更新")
                                                : "检测到 " + count(detections.size()) + " 个应用有更新",
                             MultiAppJSON::encodeArray(detections));
}

CommandResult MultiAppCommands::handleUpdateApply(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto record = service.applyUpdate(parseInstanceID(context), false, "cli");
    return CommandResult::ok("更新状态：" + std::string(localizedName(record.state)), MultiAppJSON::encode(record));
}

CommandResult MultiAppCommands::handleBackup(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto instance = service.instance(parseInstanceID(context));
    const auto record = service.backup(instance, std::nullopt, false);
    return CommandResult::ok("已备份到 " + record.path.path.string(), MultiAppJSON::encode(record));
}

CommandResult MultiAppCommands::handleRollback(const BuiltinCommandContext& context)
{
    auto service = serviceFor(context);
    const auto record = service.rollbackInstance(parseInstanceID(context));
    return CommandResult::ok("已回滚到 " + record.newVersion, MultiAppJSON::encode(record));
}

CommandResult MultiAppCommands::handleAdapterList(const BuiltinCommandContext& context)
{
    (void)serviceFor(context);
    const auto& adapters = MultiAppAdapters::all();
    return CommandResult::ok("共 " + count(adapters.size()) + " 个适配器", MultiAppJSON::encodeArray(adapters));
}

CommandResult MultiAppCommands::handleDoctor(const BuiltinCommandContext& context)
{
    const auto checks = serviceFor(context).doctor();
    JSONValue::Array elements;
    for (const auto& check : checks)
        elements.emplace_back(JSONValue::Object{{"name", check.name}, {"passed", check.passed}, {"detail", check.detail}});
    const bool passed = std::ranges::all_of(checks, &DoctorCheck::passed);
    return CommandResult{passed, passed ? "环境检查通过" : "环境检查存在失败项", JSONValue(std::move(elements))};
}

} // namespace tessra
