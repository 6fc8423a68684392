#include "TessraBuiltins/MultiApp/Records/MultiAppComponentPlan.h"

namespace tessra {

void to_json(Json& json, const MultiAppComponentPlan& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "path", value.path);
    json::put(result, "kind", value.kind);
    json::putOptional(result, "originalBundleIdentifier", value.originalBundleIdentifier);
    json::putOptional(result, "newBundleIdentifier", value.newBundleIdentifier);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppComponentPlan& value)
{
    MultiAppComponentPlan result;
    result.path = json::required<std::string>(json, "path");
    result.kind = json::required<std::string>(json, "kind");
    result.originalBundleIdentifier = json::optional<std::string>(json, "originalBundleIdentifier");
    result.newBundleIdentifier = json::optional<std::string>(json, "newBundleIdentifier");
    value = std::move(result);
}

} // namespace tessra
