#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationCheck.h"

namespace tessra {

void to_json(Json& json, const MultiAppIsolationCheck& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "category", value.category);
    json::put(result, "path", value.path);
    json::put(result, "exists", value.exists);
    json::put(result, "sharedAcrossInstances", value.sharedAcrossInstances);
    json::put(result, "status", value.status);
    json::put(result, "detail", value.detail);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppIsolationCheck& value)
{
    MultiAppIsolationCheck result;
    result.category = json::required<std::string>(json, "category");
    result.path = json::required<std::string>(json, "path");
    result.exists = json::required<bool>(json, "exists");
    result.sharedAcrossInstances = json::required<bool>(json, "sharedAcrossInstances");
    result.status = json::required<std::string>(json, "status");
    result.detail = json::required<std::string>(json, "detail");
    value = std::move(result);
}

} // namespace tessra
