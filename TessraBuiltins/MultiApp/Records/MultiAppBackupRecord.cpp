#include "TessraBuiltins/MultiApp/Records/MultiAppBackupRecord.h"

namespace tessra {

void to_json(Json& json, const MultiAppBackupRecord& value)
{
    json = Json::object();
    json::put(json, "id", value.id);
    json::put(json, "instanceID", value.instanceID);
    json::put(json, "instanceName", value.instanceName);
    json::put(json, "path", value.path);
    json::put(json, "version", value.version);
    json::put(json, "buildVersion", value.buildVersion);
    json::put(json, "includesData", value.includesData);
    json::putOptional(json, "sizeBytes", value.sizeBytes);
    json::put(json, "createdAt", value.createdAt);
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
