#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateDetection.h"

namespace tessra {

void to_json(Json& json, const MultiAppUpdateDetection& value)
{
    json = Json::object();
    json::put(json, "bundleIdentifier", value.bundleIdentifier);
    json::put(json, "name", value.name);
    json::put(json, "sourcePath", value.sourcePath);
    json::put(json, "previousVersion", value.previousVersion);
    json::put(json, "currentVersion", value.currentVersion);
    json::put(json, "previousBuildVersion", value.previousBuildVersion);
    json::put(json, "currentBuildVersion", value.currentBuildVersion);
    json::put(json, "changeReasons", value.changeReasons);
    json::put(json, "affectedInstanceIDs", value.affectedInstanceIDs);
}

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
    result.affectedInstanceIDs = json::required<std::vector<Uuid>>(json, "affectedInstanceIDs");
    value = std::move(result);
}

} // namespace tessra
