#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// A source application whose installed copy changed since its instances were made.
struct MultiAppUpdateDetection final {
    std::string bundleIdentifier;
    std::string name;
    FileUrl sourcePath;
    std::string previousVersion;
    std::string currentVersion;
    std::string previousBuildVersion;
    std::string currentBuildVersion;
    std::vector<std::string> changeReasons;
    std::vector<Uuid> affectedInstanceIDs;

    friend bool operator==(const MultiAppUpdateDetection&, const MultiAppUpdateDetection&) = default;
};

void to_json(Json& json, const MultiAppUpdateDetection& value);
/// Every key is required.
void from_json(const Json& json, MultiAppUpdateDetection& value);

} // namespace tessra
