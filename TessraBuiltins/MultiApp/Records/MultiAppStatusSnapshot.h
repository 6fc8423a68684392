#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraCore/Foundation/JSONFields.h"

namespace tessra {

/// Counts for the status line of the multi-app page.
struct MultiAppStatusSnapshot final {
    int applicationCount = 0;
    int instanceCount = 0;
    int runningInstanceCount = 0;
    int updateCount = 0;
    FileUrl dataDirectory;

    friend bool operator==(const MultiAppStatusSnapshot&, const MultiAppStatusSnapshot&) = default;
};

void to_json(Json& json, const MultiAppStatusSnapshot& value);
/// Every key is required.
void from_json(const Json& json, MultiAppStatusSnapshot& value);

} // namespace tessra
