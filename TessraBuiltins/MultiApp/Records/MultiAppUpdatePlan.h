#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlanItem.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// The update of every instance of one changed application.
struct MultiAppUpdatePlan final {
    std::string bundleIdentifier;
    std::string applicationName;
    FileUrl sourcePath;
    std::string currentVersion;
    std::string targetVersion;
    std::vector<MultiAppUpdatePlanItem> items;
    std::vector<std::string> warnings;

    friend bool operator==(const MultiAppUpdatePlan&, const MultiAppUpdatePlan&) = default;
};

void to_json(Json& json, const MultiAppUpdatePlan& value);
/// Every key is required.
void from_json(const Json& json, MultiAppUpdatePlan& value);

} // namespace tessra
