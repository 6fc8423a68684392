#include "TessraBuiltins/MultiApp/Records/MultiAppStatusSnapshot.h"

namespace tessra {

void to_json(Json& json, const MultiAppStatusSnapshot& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "applicationCount", value.applicationCount);
    json::put(result, "instanceCount", value.instanceCount);
    json::put(result, "runningInstanceCount", value.runningInstanceCount);
    json::put(result, "updateCount", value.updateCount);
    json::put(result, "dataDirectory", value.dataDirectory);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppStatusSnapshot& value)
{
    MultiAppStatusSnapshot result;
    result.applicationCount = json::required<int>(json, "applicationCount");
    result.instanceCount = json::required<int>(json, "instanceCount");
    result.runningInstanceCount = json::required<int>(json, "runningInstanceCount");
    result.updateCount = json::required<int>(json, "updateCount");
    result.dataDirectory = json::required<FileUrl>(json, "dataDirectory");
    value = std::move(result);
}

} // namespace tessra
