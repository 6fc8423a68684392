#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlan.h"

namespace tessra {

void to_json(Json& json, const MultiAppUpdatePlan& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "bundleIdentifier", value.bundleIdentifier);
    json::put(result, "applicationName", value.applicationName);
    json::put(result, "sourcePath", value.sourcePath);
    json::put(result, "currentVersion", value.currentVersion);
    json::put(result, "targetVersion", value.targetVersion);
    json::put(result, "items", value.items);
    json::put(result, "warnings", value.warnings);
    json = std::move(result);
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
