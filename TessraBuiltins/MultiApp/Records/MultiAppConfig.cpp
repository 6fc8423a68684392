#include "TessraBuiltins/MultiApp/Records/MultiAppConfig.h"

namespace tessra {

void to_json(Json& json, const MultiAppConfig& value)
{
    json = Json::object();
    json::put(json, "schemaVersion", value.schemaVersion);
    json::put(json, "customScanDirectories", value.customScanDirectories);
    json::put(json, "defaultUpdatePolicy", value.defaultUpdatePolicy);
    json::put(json, "keepVersions", value.keepVersions);
    json::put(json, "autoBackupBeforeUpdate", value.autoBackupBeforeUpdate);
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
