#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"

namespace tessra {

void to_json(Json& json, const MultiAppInstance& value)
{
    json = Json::object();
    json::put(json, "id", value.id);
    json::put(json, "name", value.name);
    json::put(json, "originalApplicationID", value.originalApplicationID);
    json::put(json, "originalBundleIdentifier", value.originalBundleIdentifier);
    json::put(json, "instanceBundleIdentifier", value.instanceBundleIdentifier);
    json::put(json, "engine", value.engine);
    json::put(json, "applicationPath", value.applicationPath);
    json::put(json, "sourceApplicationPath", value.sourceApplicationPath);
    json::put(json, "dataPath", value.dataPath);
    json::put(json, "configurationPath", value.configurationPath);
    json::put(json, "instanceDirectory", value.instanceDirectory);
    json::put(json, "version", value.version);
    json::put(json, "buildVersion", value.buildVersion);
    json::put(json, "sourceVersion", value.sourceVersion);
    json::put(json, "sourceBuildVersion", value.sourceBuildVersion);
    json::putOptional(json, "sourceTeamIdentifier", value.sourceTeamIdentifier);
    json::putOptional(json, "sourceExecutableSHA256", value.sourceExecutableSHA256);
    json::put(json, "isolationLevel", value.isolationLevel);
    json::put(json, "compatibilityGrade", value.compatibilityGrade);
    json::put(json, "updatePolicy", value.updatePolicy);
    json::put(json, "updateState", value.updateState);
    json::put(json, "launchArguments", value.launchArguments);
    json::putOptional(json, "adapterID", value.adapterID);
    json::putOptional(json, "isSandboxed", value.isSandboxed);
    json::putOptional(json, "signing", value.signing);
    json::putOptional(json, "customIconPath", value.customIconPath);
    json::put(json, "createdAt", value.createdAt);
    json::put(json, "updatedAt", value.updatedAt);
    json::put(json, "notes", value.notes);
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
