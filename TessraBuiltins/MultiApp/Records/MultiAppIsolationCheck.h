#pragma once

#include "TessraCore/Foundation/JSONFields.h"

#include <string>

namespace tessra {

/// One resource of an isolation report: where it is and whether instances share it.
struct MultiAppIsolationCheck final {
    std::string category;
    std::string path;
    bool exists = false;
    bool sharedAcrossInstances = false;
    std::string status;
    std::string detail;

    friend bool operator==(const MultiAppIsolationCheck&, const MultiAppIsolationCheck&) = default;
};

void to_json(Json& json, const MultiAppIsolationCheck& value);
/// Every key is required.
void from_json(const Json& json, MultiAppIsolationCheck& value);

} // namespace tessra
