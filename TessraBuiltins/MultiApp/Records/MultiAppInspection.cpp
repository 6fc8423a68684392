#include "TessraBuiltins/MultiApp/Records/MultiAppInspection.h"

namespace tessra {

void to_json(Json& json, const MultiAppInspection& value)
{
    json = Json::object();
    json::put(json, "application", value.application);
    json::put(json, "compatibility", value.compatibility);
    json::put(json, "isolationPreview", value.isolationPreview);
    json::put(json, "instanceCount", value.instanceCount);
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
