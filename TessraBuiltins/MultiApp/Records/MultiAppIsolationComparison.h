#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationReport.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// Two isolation reports side by side.
struct MultiAppIsolationComparison final {
    MultiAppIsolationReport first;
    MultiAppIsolationReport second;
    int levelDifference = 0;
    std::vector<std::string> exclusivelySharedByFirst;
    std::vector<std::string> exclusivelySharedBySecond;
    std::vector<std::string> sharedByBoth;

    friend bool operator==(const MultiAppIsolationComparison&, const MultiAppIsolationComparison&) = default;
};

void to_json(Json& json, const MultiAppIsolationComparison& value);
/// Every key is required.
void from_json(const Json& json, MultiAppIsolationComparison& value);

} // namespace tessra
