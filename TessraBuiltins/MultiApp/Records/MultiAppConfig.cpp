#include "TessraBuiltins/MultiApp/Records/MultiAppConfig.h"

namespace tessra {

void to_json(Json& json, const MultiAppConfig& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "schemaVersion", value.schemaVersion);
    json::put(result, "customScanDirectories", value.customScanDirectories);
    json::put(result, "defaultUpdatePolicy", value.defaultUpdatePolicy);
    json::put(result, "keepVersions", value.keepVersions);
    json::put(result, "autoBackupBeforeUpdate", value.autoBackupBeforeUpdate);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppConfig& value)
{
    MultiAppConfig result;
    result.schemaVersion = json::required<int>(json, "schemaVersion");
    result.customScanDirectories = json::required<std::vector<std::string>>(json, "customScanDirectories");
    result.defaultUpdatePolicy = json::required<MultiAppInstanceUpdatePolicy>(json, "defaultUpdatePolicy");
    result.keepVersions = json::required<int>(json, "keepVersions");
    result.autoBackupBeforeUpdate = json::required<bool>(json, "autoBackupBeforeUpdate");
    value = std::move(result);
}

} // namespace tessra
