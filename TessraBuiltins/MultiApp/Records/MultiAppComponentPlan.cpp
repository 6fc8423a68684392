#include "TessraBuiltins/MultiApp/Records/MultiAppComponentPlan.h"

namespace tessra {

void to_json(Json& json, const MultiAppComponentPlan& value)
{
    json = Json::object();
    json::put(json, "path", value.path);
    json::put(json, "kind", value.kind);
    json::putOptional(json, "originalBundleIdentifier", value.originalBundleIdentifier);
    json::putOptional(json, "newBundleIdentifier", value.newBundleIdentifier);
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
