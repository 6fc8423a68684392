#include "TessraBuiltins/MultiApp/Records/MultiAppStopResult.h"

namespace tessra {

void to_json(Json& json, const MultiAppStopResult& value)
{
    json = Json::object();
    json::put(json, "instanceID", value.instanceID);
    json::put(json, "instanceName", value.instanceName);
    json::put(json, "terminatedProcesses", value.terminatedProcesses);
    json::put(json, "remainingProcesses", value.remainingProcesses);
    json::put(json, "message", value.message);
}

void from_json(const Json& json, MultiAppStopResult& value)
{
    MultiAppStopResult result;
    result.instanceID = json::required<Uuid>(json, "instanceID");
    result.instanceName = json::required<std::string>(json, "instanceName");
    result.terminatedProcesses = json::required<std::vector<std::int32_t>>(json, "terminatedProcesses");
    result.remainingProcesses = json::required<std::vector<std::int32_t>>(json, "remainingProcesses");
    result.message = json::required<std::string>(json, "message");
    value = std::move(result);
}

} // namespace tessra
