#include "TessraBuiltins/MultiApp/Records/MultiAppCreatePlan.h"

namespace tessra {

void to_json(Json& json, const MultiAppCreatePlan& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "application", value.application);
    json::put(result, "applicationName", value.applicationName);
    json::put(result, "bundleIdentifier", value.bundleIdentifier);
    json::put(result, "instanceBundleIdentifier", value.instanceBundleIdentifier);
    json::put(result, "instanceID", value.instanceID);
    json::put(result, "instanceName", value.instanceName);
    json::put(result, "engine", value.engine);
    json::put(result, "instanceDirectory", value.instanceDirectory);
    json::put(result, "applicationPath", value.applicationPath);
    json::put(result, "dataPath", value.dataPath);
    json::put(result, "operations", value.operations);
    json::put(result, "riskLevel", value.riskLevel);
    json::put(result, "warnings", value.warnings);
    json::put(result, "requiresResign", value.requiresResign);
    json::put(result, "willModifyBundleIdentifier", value.willModifyBundleIdentifier);
    json::putOptional(result, "signingPlan", value.signingPlan);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppCreatePlan& value)
{
    MultiAppCreatePlan result;
    result.application = json::required<MultiAppApplication>(json, "application");
    result.applicationName = json::required<std::string>(json, "applicationName");
    result.bundleIdentifier = json::required<std::string>(json, "bundleIdentifier");
    result.instanceBundleIdentifier = json::required<std::string>(json, "instanceBundleIdentifier");
    result.instanceID = json::required<Uuid>(json, "instanceID");
    result.instanceName = json::required<std::string>(json, "instanceName");
    result.engine = json::required<MultiAppEngine>(json, "engine");
    result.instanceDirectory = json::required<FileUrl>(json, "instanceDirectory");
    result.applicationPath = json::required<FileUrl>(json, "applicationPath");
    result.dataPath = json::required<FileUrl>(json, "dataPath");
    result.operations = json::required<std::vector<MultiAppOperation>>(json, "operations");
    result.riskLevel = json::required<MultiAppRiskLevel>(json, "riskLevel");
    result.warnings = json::required<std::vector<std::string>>(json, "warnings");
    result.requiresResign = json::required<bool>(json, "requiresResign");
    result.willModifyBundleIdentifier = json::required<bool>(json, "willModifyBundleIdentifier");
    result.signingPlan = json::optional<MultiAppSigningPlan>(json, "signingPlan");
    value = std::move(result);
}

} // namespace tessra
