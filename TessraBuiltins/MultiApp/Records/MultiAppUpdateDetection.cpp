/*
 * Converts a detected application update to and from a JSON object. It only carries the versions,
 * reasons and instance ids it is given; no versions are compared here.
 */
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateDetection.h"

namespace tessra {

void to_json(Json& json, const MultiAppUpdateDetection& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "bundleIdentifier", value.bundleIdentifier);
    json::put(result, "name", value.name);
    json::put(result, "sourcePath", value.sourcePath);
    json::put(result, "previousVersion", value.previousVersion);
    json::put(result, "currentVersion", value.currentVersion);
    // The build versions travel under separate keys from the versions, so a change in the build
    // alone, say version 1.0 with builds 10 and 11, is still visible in the record.
    json::put(result, "previousBuildVersion", value.previousBuildVersion);
    json::put(result, "currentBuildVersion", value.currentBuildVersion);
    json::put(result, "changeReasons", value.changeReasons);
    json::put(result, "affectedInstanceIDs", value.affectedInstanceIDs);
    json = std::move(result);
}

// Everything is gathered in `result` and moved out at the end, so a failed read never leaves
// `value` with a mix of old and new versions.
void from_json(const Json& json, MultiAppUpdateDetection& value)
{
    MultiAppUpdateDetection result;
    result.bundleIdentifier = json::required<std::string>(json, "bundleIdentifier");
    result.name = json::required<std::string>(json, "name");
    result.sourcePath = json::required<FileUrl>(json, "sourcePath");
    result.previousVersion = json::required<std::string>(json, "previousVersion");
    result.currentVersion = json::required<std::string>(json, "currentVersion");
    result.previousBuildVersion = json::required<std::string>(json, "previousBuildVersion");
    result.currentBuildVersion = json::required<std::string>(json, "currentBuildVersion");
    result.changeReasons = json::required<std::vector<std::string>>(json, "changeReasons");
    // Each element is converted as a Uuid, not kept as plain text, so one element that throws
    // fails the whole record instead of being skipped.
    result.affectedInstanceIDs = json::required<std::vector<Uuid>>(json, "affectedInstanceIDs");
    value = std::move(result);
}

} // namespace tessra
