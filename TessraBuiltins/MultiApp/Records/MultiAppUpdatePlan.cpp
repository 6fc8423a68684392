#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlan.h"

namespace tessra {

void to_json(Json& json, const MultiAppUpdatePlan& value)
{
    json = Json::object();
    json::put(json, "bundleIdentifier", value.bundleIdentifier);
    json::put(json, "applicationName", value.applicationName);
    json::put(json, "sourcePath", value.sourcePath);
    json::put(json, "currentVersion", value.currentVersion);
    json::put(json, "targetVersion", value.targetVersion);
    json::put(json, "items", value.items);
    json::put(json, "warnings", value.warnings);
}

void from_json(const Json& json, MultiAppUpdatePlan& value)
{
    MultiAppUpdatePlan result;
    result.bundleIdentifier = json::required<std::string>(json, "bundleIdentifier");
    result.applicationName = json::required<std::string>(json, "applicationName");
    result.sourcePath = json::required<FileUrl>(json, "sourcePath");
    result.currentVersion = json::required<std::string>(json, "currentVersion");
    result.targetVersion = json::required<std::string>(json, "targetVersion");
    result.items = json::required<std::vector<MultiAppUpdatePlanItem>>(json, "items");
    result.warnings = json::required<std::vector<std::string>>(json, "warnings");
    value = std::move(result);
}

} // namespace tessra
