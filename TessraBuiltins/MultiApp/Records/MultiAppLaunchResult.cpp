#include "TessraBuiltins/MultiApp/Records/MultiAppLaunchResult.h"

namespace tessra {

void to_json(Json& json, const MultiAppLaunchResult& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "instanceID", value.instanceID);
    json::put(result, "instanceName", value.instanceName);
    json::put(result, "command", value.command);
    json::put(result, "launched", value.launched);
    json::put(result, "isRunning", value.isRunning);
    json::put(result, "message", value.message);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppLaunchResult& value)
{
    MultiAppLaunchResult result;
    result.instanceID = json::required<Uuid>(json, "instanceID");
    result.instanceName = json::required<std::string>(json, "instanceName");
    result.command = json::required<std::string>(json, "command");
    result.launched = json::required<bool>(json, "launched");
    result.isRunning = json::required<bool>(json, "isRunning");
    result.message = json::required<std::string>(json, "message");
    value = std::move(result);
}

} // namespace tessra
