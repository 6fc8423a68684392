/*
 * Converts a task record to and from a JSON object. The status and the dates go through the
 * conversions of their own types, and the two later dates may be absent in both directions.
 */
#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"

namespace tessra {

void to_json(Json& json, const MultiAppTaskRecord& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "id", value.id);
    json::put(result, "type", value.type);
    json::put(result, "source", value.source);
    json::put(result, "target", value.target);
    json::put(result, "status", value.status);
    json::put(result, "progress", value.progress);
    json::put(result, "message", value.message);
    json::put(result, "createdAt", value.createdAt);
    // Start and completion are independent optionals: nothing here ties either one to `status` or
    // to the other.
    json::putOptional(result, "startedAt", value.startedAt);
    json::putOptional(result, "completedAt", value.completedAt);
    json = std::move(result);
}

// Reads into a fresh record, so no field of the old `value` survives a successful call, and an
// exception on the way leaves `value` as it was.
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
    // Without this key the field stays empty and the record still loads, whereas a missing
    // createdAt makes the read fail.
    result.startedAt = json::optional<MultiAppDate>(json, "startedAt");
    result.completedAt = json::optional<MultiAppDate>(json, "completedAt");
    value = std::move(result);
}

} // namespace tessra
