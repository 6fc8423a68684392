#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"

namespace tessra {

void to_json(Json& json, const MultiAppTaskRecord& value)
{
    json = Json::object();
    json::put(json, "id", value.id);
    json::put(json, "type", value.type);
    json::put(json, "source", value.source);
    json::put(json, "target", value.target);
    json::put(json, "status", value.status);
    json::put(json, "progress", value.progress);
    json::put(json, "message", value.message);
    json::put(json, "createdAt", value.createdAt);
    json::putOptional(json, "startedAt", value.startedAt);
    json::putOptional(json, "completedAt", value.completedAt);
}

void from_json(const Json& json, MultiAppTaskRecord& value)
{
    MultiAppTaskRecord result;
    result.id = json::required<Uuid>(json, "id");
    result.type = json::required<std::string>(json, "type");
    result.source = json::required<std::string>(json, "source");
    result.target = json::required<std::string>(json, "target");
    result.status = json::required<MultiAppTaskStatus>(json, "status");
    result.progress = json::required<double>(json, "progress");
    result.message = json::required<std::string>(json, "message");
    result.createdAt = json::required<MultiAppDate>(json, "createdAt");
    result.startedAt = json::optional<MultiAppDate>(json, "startedAt");
    result.completedAt = json::optional<MultiAppDate>(json, "completedAt");
    value = std::move(result);
}

} // namespace tessra
