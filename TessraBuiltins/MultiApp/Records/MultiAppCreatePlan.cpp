#include "TessraBuiltins/MultiApp/Records/MultiAppCreatePlan.h"

namespace tessra {

void to_json(Json& json, const MultiAppCreatePlan& value)
{
    json = Json::object();
    json::put(json, "application", value.application);
    json::put(json, "applicationName", value.applicationName);
    json::put(json, "bundleIdentifier", value.bundleIdentifier);
    json::put(json, "instanceBundleIdentifier", value.instanceBundleIdentifier);
    json::put(json, "instanceID", value.instanceID);
    json::put(json, "instanceName", value.instanceName);
    json::put(json, "engine", value.engine);
    json::put(json, "instanceDirectory", value.instanceDirectory);
    json::put(json, "applicationPath", value.applicationPath);
    json::put(json, "dataPath", value.dataPath);
    json::put(json, "operations", value.operations);
    json::put(json, "riskLevel", value.riskLevel);
    json::put(json, "warnings", value.warnings);
    json::put(json, "requiresResign", value.requiresResign);
    json::put(json, "willModifyBundleIdentifier", value.willModifyBundleIdentifier);
    json::putOptional(json, "signingPlan", value.signingPlan);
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
