#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationReport.h"
#include "TessraCore/Foundation/JSONFields.h"

namespace tessra {

/// The diagnosis of one application.
struct MultiAppInspection final {
    MultiAppApplication application;
    MultiAppCompatibilityReport compatibility;
    MultiAppIsolationReport isolationPreview;
    int instanceCount = 0;

    friend bool operator==(const MultiAppInspection&, const MultiAppInspection&) = default;
};

void to_json(Json& json, const MultiAppInspection& value);
/// Every key is required.
void from_json(const Json& json, MultiAppInspection& value);

} // namespace tessra
