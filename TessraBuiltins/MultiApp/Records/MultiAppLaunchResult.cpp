#include "TessraBuiltins/MultiApp/Records/MultiAppLaunchResult.h"

namespace tessra {

void to_json(Json& json, const MultiAppLaunchResult& value)
{
    json = Json::object();
    json::put(json, "instanceID", value.instanceID);
    json::put(json, "instanceName", value.instanceName);
    json::put(json, "command", value.command);
    json::put(json, "launched", value.launched);
    json::put(json, "isRunning", value.isRunning);
    json::put(json, "message", value.message);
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
