#include "TessraBuiltins/MultiApp/Records/MultiAppBackupRecord.h"

namespace tessra {

void to_json(Json& json, const MultiAppBackupRecord& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "id", value.id);
    json::put(result, "instanceID", value.instanceID);
    json::put(result, "instanceName", value.instanceName);
    json::put(result, "path", value.path);
    json::put(result, "version", value.version);
    json::put(result, "buildVersion", value.buildVersion);
    json::put(result, "includesData", value.includesData);
    json::putOptional(result, "sizeBytes", value.sizeBytes);
    json::put(result, "createdAt", value.createdAt);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppBackupRecord& value)
{
    MultiAppBackupRecord result;
    result.id = json::required<Uuid>(json, "id");
    result.instanceID = json::required<Uuid>(json, "instanceID");
    result.instanceName = json::required<std::string>(json, "instanceName");
    result.path = json::required<FileUrl>(json, "path");
    result.version = json::required<std::string>(json, "version");
    result.buildVersion = json::required<std::string>(json, "buildVersion");
    result.includesData = json::required<bool>(json, "includesData");
    result.sizeBytes = json::optional<std::int64_t>(json, "sizeBytes");
    result.createdAt = json::required<MultiAppDate>(json, "createdAt");
    value = std::move(result);
}

} // namespace tessra
