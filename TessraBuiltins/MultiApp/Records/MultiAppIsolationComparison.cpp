#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationComparison.h"

namespace tessra {

void to_json(Json& json, const MultiAppIsolationComparison& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "first", value.first);
    json::put(result, "second", value.second);
    json::put(result, "levelDifference", value.levelDifference);
    json::put(result, "exclusivelySharedByFirst", value.exclusivelySharedByFirst);
    json::put(result, "exclusivelySharedBySecond", value.exclusivelySharedBySecond);
    json::put(result, "sharedByBoth", value.sharedByBoth);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppIsolationComparison& value)
{
    MultiAppIsolationComparison result;
    result.first = json::required<MultiAppIsolationReport>(json, "first");
    result.second = json::required<MultiAppIsolationReport>(json, "second");
    result.levelDifference = json::required<int>(json, "levelDifference");
    result.exclusivelySharedByFirst = json::required<std::vector<std::string>>(json, "exclusivelySharedByFirst");
    result.exclusivelySharedBySecond = json::required<std::vector<std::string>>(json, "exclusivelySharedBySecond");
    result.sharedByBoth = json::required<std::vector<std::string>>(json, "sharedByBoth");
    value = std::move(result);
}

} // namespace tessra
