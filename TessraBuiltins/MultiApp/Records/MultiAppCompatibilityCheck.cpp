#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityCheck.h"

namespace tessra {

void to_json(Json& json, const MultiAppCompatibilityCheck& value)
{
    json = Json::object();
    json::put(json, "name", value.name);
    json::put(json, "passed", value.passed);
    json::put(json, "detail", value.detail);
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
