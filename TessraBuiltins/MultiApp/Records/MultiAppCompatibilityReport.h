#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityCheck.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityGrade.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppRiskLevel.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// How well an application suits the multi-app engines. `supportedEngines` is in order
/// of preference and empty when no engine can make an instance.
struct MultiAppCompatibilityReport final {
    MultiAppCompatibilityGrade grade{};
    MultiAppEngine recommendedEngine{};
    std::vector<MultiAppEngine> supportedEngines;
    MultiAppRiskLevel riskLevel{};
    int isolationLevel = 0;
    std::vector<MultiAppCompatibilityCheck> checks;
    std::vector<std::string> warnings;
    std::vector<std::string> evidence;

    friend bool operator==(const MultiAppCompatibilityReport&, const MultiAppCompatibilityReport&) = default;
};

void to_json(Json& json, const MultiAppCompatibilityReport& value);
/// Every key is required.
void from_json(const Json& json, MultiAppCompatibilityReport& value);

} // namespace tessra
