#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppOperation.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppRiskLevel.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningPlan.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// What creating an instance will do; made by the service and carried out by it.
struct MultiAppCreatePlan final {
    MultiAppApplication application;
    std::string applicationName;
    std::string bundleIdentifier;
    std::string instanceBundleIdentifier;
    Uuid instanceID;
    std::string instanceName;
    MultiAppEngine engine{};
    FileUrl instanceDirectory;
    FileUrl applicationPath;
    FileUrl dataPath;
    std::vector<MultiAppOperation> operations;
    MultiAppRiskLevel riskLevel{};
    std::vector<std::string> warnings;
    bool requiresResign = false;
    bool willModifyBundleIdentifier = false;
    std::optional<MultiAppSigningPlan> signingPlan;

    friend bool operator==(const MultiAppCreatePlan&, const MultiAppCreatePlan&) = default;
};

void to_json(Json& json, const MultiAppCreatePlan& value);
/// Every key but signingPlan is required.
void from_json(const Json& json, MultiAppCreatePlan& value);

} // namespace tessra
