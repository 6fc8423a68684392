#include "TessraBuiltins/MultiApp/Records/MultiAppRestoreResult.h"

namespace tessra {

void to_json(Json& json, const MultiAppRestoreResult& value)
{
    json = Json::object();
    json::put(json, "backupID", value.backupID);
    json::put(json, "instanceID", value.instanceID);
    json::put(json, "instanceName", value.instanceName);
    json::put(json, "restoredVersion", value.restoredVersion);
    json::put(json, "restoredData", value.restoredData);
    json::putOptional(json, "safetyBackupPath", value.safetyBackupPath);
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
