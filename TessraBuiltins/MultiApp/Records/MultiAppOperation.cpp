#include "TessraBuiltins/MultiApp/Records/MultiAppOperation.h"

namespace tessra {

void to_json(Json& json, const MultiAppOperation& value)
{
    json = Json::object();
    json::put(json, "name", value.name);
    json::put(json, "detail", value.detail);
    json::put(json, "willExecute", value.willExecute);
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
