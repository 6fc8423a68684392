#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationCheck.h"

namespace tessra {

void to_json(Json& json, const MultiAppIsolationCheck& value)
{
    json = Json::object();
    json::put(json, "category", value.category);
    json::put(json, "path", value.path);
    json::put(json, "exists", value.exists);
    json::put(json, "sharedAcrossInstances", value.sharedAcrossInstances);
    json::put(json, "status", value.status);
    json::put(json, "detail", value.detail);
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
