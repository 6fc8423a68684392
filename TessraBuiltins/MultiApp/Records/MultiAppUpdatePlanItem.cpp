#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlanItem.h"

namespace tessra {

void to_json(Json& json, const MultiAppUpdatePlanItem& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "instanceID", value.instanceID);
    json::put(result, "instanceName", value.instanceName);
    json::put(result, "engine", value.engine);
    json::put(result, "currentVersion", value.currentVersion);
    json::put(result, "targetVersion", value.targetVersion);
    json::put(result, "isRunning", value.isRunning);
    json::put(result, "canApply", value.canApply);
    json::put(result, "operations", value.operations);
    json::put(result, "warnings", value.warnings);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppUpdatePlanItem& value)
{
    MultiAppUpdatePlanItem result;
    result.instanceID = json::required<Uuid>(json, "instanceID");
    result.instanceName = json::required<std::string>(json, "instanceName");
    result.engine = json::required<MultiAppEngine>(json, "engine");
    result.currentVersion = json::required<std::string>(json, "currentVersion");
    result.targetVersion = json::required<std::string>(json, "targetVersion");
    result.isRunning = json::required<bool>(json, "isRunning");
    result.canApply = json::required<bool>(json, "canApply");
    result.operations = json::required<std::vector<std::string>>(json, "operations");
    result.warnings = json::required<std::vector<std::string>>(json, "warnings");
    value = std::move(result);
}

} // namespace tessra
