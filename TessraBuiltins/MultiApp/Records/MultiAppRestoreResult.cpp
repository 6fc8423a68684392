#include "TessraBuiltins/MultiApp/Records/MultiAppRestoreResult.h"

namespace tessra {

void to_json(Json& json, const MultiAppRestoreResult& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "backupID", value.backupID);
    json::put(result, "instanceID", value.instanceID);
    json::put(result, "instanceName", value.instanceName);
    json::put(result, "restoredVersion", value.restoredVersion);
    json::put(result, "restoredData", value.restoredData);
    json::putOptional(result, "safetyBackupPath", value.safetyBackupPath);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppRestoreResult& value)
{
    MultiAppRestoreResult result;
    result.backupID = json::required<Uuid>(json, "backupID");
    result.instanceID = json::required<Uuid>(json, "instanceID");
    result.instanceName = json::required<std::string>(json, "instanceName");
    result.restoredVersion = json::required<std::string>(json, "restoredVersion");
    result.restoredData = json::required<bool>(json, "restoredData");
    result.safetyBackupPath = json::optional<FileUrl>(json, "safetyBackupPath");
    value = std::move(result);
}

} // namespace tessra
