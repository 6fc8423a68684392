#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationReport.h"

namespace tessra {

std::string MultiAppIsolationReport::levelName() const
{
    switch (level) {
    case 0: return "L0 仅进程分离";
    case 1: return "L1 应用副本分离";
    case 2: return "L2 配置隔离";
    case 3: return "L3 主要数据隔离";
    case 4: return "L4 系统级隔离";
    default: return "未知隔离等级";
    }
}

void to_json(Json& json, const MultiAppIsolationReport& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "instanceID", value.instanceID);
    json::put(result, "instanceName", value.instanceName);
    json::put(result, "engine", value.engine);
    json::put(result, "level", value.level);
    json::put(result, "checks", value.checks);
    json::put(result, "sharedResources", value.sharedResources);
    json::put(result, "notes", value.notes);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppIsolationReport& value)
{
    MultiAppIsolationReport result;
    result.instanceID = json::required<Uuid>(json, "instanceID");
    result.instanceName = json::required<std::string>(json, "instanceName");
    result.engine = json::required<MultiAppEngine>(json, "engine");
    result.level = json::required<int>(json, "level");
    result.checks = json::required<std::vector<MultiAppIsolationCheck>>(json, "checks");
    result.sharedResources = json::required<std::vector<std::string>>(json, "sharedResources");
    result.notes = json::required<std::vector<std::string>>(json, "notes");
    value = std::move(result);
}

} // namespace tessra
