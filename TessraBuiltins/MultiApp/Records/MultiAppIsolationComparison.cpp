#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationComparison.h"

namespace tessra {

void to_json(Json& json, const MultiAppIsolationComparison& value)
{
    json = Json::object();
    json::put(json, "first", value.first);
    json::put(json, "second", value.second);
    json::put(json, "levelDifference", value.levelDifference);
    json::put(json, "exclusivelySharedByFirst", value.exclusivelySharedByFirst);
    json::put(json, "exclusivelySharedBySecond", value.exclusivelySharedBySecond);
    json::put(json, "sharedByBoth", value.sharedByBoth);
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
