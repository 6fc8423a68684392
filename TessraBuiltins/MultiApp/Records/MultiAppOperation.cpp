#include "TessraBuiltins/MultiApp/Records/MultiAppOperation.h"

namespace tessra {

void to_json(Json& json, const MultiAppOperation& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "name", value.name);
    json::put(result, "detail", value.detail);
    json::put(result, "willExecute", value.willExecute);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppOperation& value)
{
    MultiAppOperation result;
    result.name = json::required<std::string>(json, "name");
    result.detail = json::required<std::string>(json, "detail");
    result.willExecute = json::required<bool>(json, "willExecute");
    value = std::move(result);
}

} // namespace tessra
