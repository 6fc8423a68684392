#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityCheck.h"

namespace tessra {

void to_json(Json& json, const MultiAppCompatibilityCheck& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "name", value.name);
    json::put(result, "passed", value.passed);
    json::put(result, "detail", value.detail);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppCompatibilityCheck& value)
{
    MultiAppCompatibilityCheck result;
    result.name = json::required<std::string>(json, "name");
    result.passed = json::required<bool>(json, "passed");
    result.detail = json::required<std::string>(json, "detail");
    value = std::move(result);
}

} // namespace tessra
