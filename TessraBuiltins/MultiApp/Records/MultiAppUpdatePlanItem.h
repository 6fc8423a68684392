#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// What an update would do to one instance.
struct MultiAppUpdatePlanItem final {
    Uuid instanceID;
    std::string instanceName;
    MultiAppEngine engine{};
    std::string currentVersion;
    std::string targetVersion;
    bool isRunning = false;
    bool canApply = false;
    std::vector<std::string> operations;
    std::vector<std::string> warnings;

    friend bool operator==(const MultiAppUpdatePlanItem&, const MultiAppUpdatePlanItem&) = default;
};

void to_json(Json& json, const MultiAppUpdatePlanItem& value);
/// Every key is required.
void from_json(const Json& json, MultiAppUpdatePlanItem& value);

} // namespace tessra
