#include "TessraBuiltins/MultiApp/Records/MultiAppStatusSnapshot.h"

namespace tessra {

void to_json(Json& json, const MultiAppStatusSnapshot& value)
{
    json = Json::object();
    json::put(json, "applicationCount", value.applicationCount);
    json::put(json, "instanceCount", value.instanceCount);
    json::put(json, "runningInstanceCount", value.runningInstanceCount);
    json::put(json, "updateCount", value.updateCount);
    json::put(json, "dataDirectory", value.dataDirectory);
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
