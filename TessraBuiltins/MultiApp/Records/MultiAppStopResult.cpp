#include "TessraBuiltins/MultiApp/Records/MultiAppStopResult.h"

namespace tessra {

void to_json(Json& json, const MultiAppStopResult& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "instanceID", value.instanceID);
    json::put(result, "instanceName", value.instanceName);
    json::put(result, "terminatedProcesses", value.terminatedProcesses);
    json::put(result, "remainingProcesses", value.remainingProcesses);
    json::put(result, "message", value.message);
    json = std::move(result);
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
