#include "TessraBuiltins/MultiApp/Records/MultiAppInspection.h"

namespace tessra {

void to_json(Json& json, const MultiAppInspection& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "application", value.application);
    json::put(result, "compatibility", value.compatibility);
    json::put(result, "isolationPreview", value.isolationPreview);
    json::put(result, "instanceCount", value.instanceCount);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppInspection& value)
{
    MultiAppInspection result;
    result.application = json::required<MultiAppApplication>(json, "application");
    result.compatibility = json::required<MultiAppCompatibilityReport>(json, "compatibility");
    result.isolationPreview = json::required<MultiAppIsolationReport>(json, "isolationPreview");
    result.instanceCount = json::required<int>(json, "instanceCount");
    value = std::move(result);
}

} // namespace tessra
