#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppInstanceUpdatePolicy.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// The multi-app configuration. All five keys are required to read it; the defaults of a
/// missing file are the store's rule, not this record's.
struct MultiAppConfig final {
    int schemaVersion = 0;
    std::vector<std::string> customScanDirectories;
    MultiAppInstanceUpdatePolicy defaultUpdatePolicy{};
    int keepVersions = 0;
    bool autoBackupBeforeUpdate = false;

    friend bool operator==(const MultiAppConfig&, const MultiAppConfig&) = default;
};

void to_json(Json& json, const MultiAppConfig& value);
/// Every key is required.
void from_json(const Json& json, MultiAppConfig& value);

} // namespace tessra
