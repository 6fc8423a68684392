#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateRecord.h"

namespace tessra {

void to_json(Json& json, const MultiAppUpdateRecord& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "id", value.id);
    json::put(result, "instanceID", value.instanceID);
    json::put(result, "oldVersion", value.oldVersion);
    json::put(result, "newVersion", value.newVersion);
    json::put(result, "oldBuildVersion", value.oldBuildVersion);
    json::put(result, "newBuildVersion", value.newBuildVersion);
    json::put(result, "state", value.state);
    json::putOptional(result, "backupPath", value.backupPath);
    json::putOptional(result, "stagingPath", value.stagingPath);
    json::putOptional(result, "errorMessage", value.errorMessage);
    json::put(result, "startedAt", value.startedAt);
    json::putOptional(result, "completedAt", value.completedAt);
    json = std::move(result);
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
