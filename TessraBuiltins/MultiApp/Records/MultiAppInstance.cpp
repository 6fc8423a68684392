#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"

namespace tessra {

void to_json(Json& json, const MultiAppInstance& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "id", value.id);
    json::put(result, "name", value.name);
    json::put(result, "originalApplicationID", value.originalApplicationID);
    json::put(result, "originalBundleIdentifier", value.originalBundleIdentifier);
    json::put(result, "instanceBundleIdentifier", value.instanceBundleIdentifier);
    json::put(result, "engine", value.engine);
    json::put(result, "applicationPath", value.applicationPath);
    json::put(result, "sourceApplicationPath", value.sourceApplicationPath);
    json::put(result, "dataPath", value.dataPath);
    json::put(result, "configurationPath", value.configurationPath);
    json::put(result, "instanceDirectory", value.instanceDirectory);
    json::put(result, "version", value.version);
    json::put(result, "buildVersion", value.buildVersion);
    json::put(result, "sourceVersion", value.sourceVersion);
    json::put(result, "sourceBuildVersion", value.sourceBuildVersion);
    json::putOptional(result, "sourceTeamIdentifier", value.sourceTeamIdentifier);
    json::putOptional(result, "sourceExecutableSHA256", value.sourceExecutableSHA256);
    json::put(result, "isolationLevel", value.isolationLevel);
    json::put(result, "compatibilityGrade", value.compatibilityGrade);
    json::put(result, "updatePolicy", value.updatePolicy);
    json::put(result, "updateState", value.updateState);
    json::put(result, "launchArguments", value.launchArguments);
    json::putOptional(result, "adapterID", value.adapterID);
    json::putOptional(result, "isSandboxed", value.isSandboxed);
    json::putOptional(result, "signing", value.signing);
    json::putOptional(result, "customIconPath", value.customIconPath);
    json::put(result, "createdAt", value.createdAt);
    json::put(result, "updatedAt", value.updatedAt);
    json::put(result, "notes", value.notes);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppInstance& value)
{
    MultiAppInstance result;
    result.id = json::required<Uuid>(json, "id");
    result.name = json::required<std::string>(json, "name");
    result.originalApplicationID = json::required<Uuid>(json, "originalApplicationID");
    result.originalBundleIdentifier = json::required<std::string>(json, "originalBundleIdentifier");
    result.instanceBundleIdentifier = json::required<std::string>(json, "instanceBundleIdentifier");
    result.engine = json::required<MultiAppEngine>(json, "engine");
    result.applicationPath = json::required<FileUrl>(json, "applicationPath");
    result.sourceApplicationPath = json::required<FileUrl>(json, "sourceApplicationPath");
    result.dataPath = json::required<FileUrl>(json, "dataPath");
    result.configurationPath = json::required<FileUrl>(json, "configurationPath");
    result.instanceDirectory = json::required<FileUrl>(json, "instanceDirectory");
    result.version = json::required<std::string>(json, "version");
    result.buildVersion = json::required<std::string>(json, "buildVersion");
    result.sourceVersion = json::required<std::string>(json, "sourceVersion");
    result.sourceBuildVersion = json::required<std::string>(json, "sourceBuildVersion");
    result.sourceTeamIdentifier = json::optional<std::string>(json, "sourceTeamIdentifier");
    result.sourceExecutableSHA256 = json::optional<std::string>(json, "sourceExecutableSHA256");
    result.isolationLevel = json::required<int>(json, "isolationLevel");
    result.compatibilityGrade = json::required<MultiAppCompatibilityGrade>(json, "compatibilityGrade");
    result.updatePolicy = json::required<MultiAppInstanceUpdatePolicy>(json, "updatePolicy");
    result.updateState = json::required<MultiAppInstanceUpdateState>(json, "updateState");
    result.launchArguments = json::required<std::vector<std::string>>(json, "launchArguments");
    result.adapterID = json::optional<std::string>(json, "adapterID");
    result.isSandboxed = json::optional<bool>(json, "isSandboxed");
    result.signing = json::optional<MultiAppSigningSummary>(json, "signing");
    result.customIconPath = json::optional<FileUrl>(json, "customIconPath");
    result.createdAt = json::required<MultiAppDate>(json, "createdAt");
    result.updatedAt = json::required<MultiAppDate>(json, "updatedAt");
    result.notes = json::required<std::vector<std::string>>(json, "notes");
    value = std::move(result);
}

} // namespace tessra
