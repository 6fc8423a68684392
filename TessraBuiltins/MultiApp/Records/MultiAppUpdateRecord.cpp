#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateRecord.h"

namespace tessra {

void to_json(Json& json, const MultiAppUpdateRecord& value)
{
    json = Json::object();
    json::put(json, "id", value.id);
    json::put(json, "instanceID", value.instanceID);
    json::put(json, "oldVersion", value.oldVersion);
    json::put(json, "newVersion", value.newVersion);
    json::put(json, "oldBuildVersion", value.oldBuildVersion);
    json::put(json, "newBuildVersion", value.newBuildVersion);
    json::put(json, "state", value.state);
    json::putOptional(json, "backupPath", value.backupPath);
    json::putOptional(json, "stagingPath", value.stagingPath);
    json::putOptional(json, "errorMessage", value.errorMessage);
    json::put(json, "startedAt", value.startedAt);
    json::putOptional(json, "completedAt", value.completedAt);
}

void from_json(const Json& json, MultiAppUpdateRecord& value)
{
    MultiAppUpdateRecord result;
    result.id = json::required<Uuid>(json, "id");
    result.instanceID = json::required<Uuid>(json, "instanceID");
    result.oldVersion = json::required<std::string>(json, "oldVersion");
    result.newVersion = json::required<std::string>(json, "newVersion");
    result.oldBuildVersion = json::required<std::string>(json, "oldBuildVersion");
    result.newBuildVersion = json::required<std::string>(json, "newBuildVersion");
    result.state = json::required<MultiAppInstanceUpdateState>(json, "state");
    result.backupPath = json::optional<FileUrl>(json, "backupPath");
    result.stagingPath = json::optional<FileUrl>(json, "stagingPath");
    result.errorMessage = json::optional<std::string>(json, "errorMessage");
    result.startedAt = json::required<MultiAppDate>(json, "startedAt");
    result.completedAt = json::optional<MultiAppDate>(json, "completedAt");
    value = std::move(result);
}

} // namespace tessra
