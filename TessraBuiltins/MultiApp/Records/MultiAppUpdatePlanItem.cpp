#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlanItem.h"

namespace tessra {

void to_json(Json& json, const MultiAppUpdatePlanItem& value)
{
    json = Json::object();
    json::put(json, "instanceID", value.instanceID);
    json::put(json, "instanceName", value.instanceName);
    json::put(json, "engine", value.engine);
    json::put(json, "currentVersion", value.currentVersion);
    json::put(json, "targetVersion", value.targetVersion);
    json::put(json, "isRunning", value.isRunning);
    json::put(json, "canApply", value.canApply);
    json::put(json, "operations", value.operations);
    json::put(json, "warnings", value.warnings);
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
