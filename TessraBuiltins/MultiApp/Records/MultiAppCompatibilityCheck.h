#pragma once

#include "TessraCore/Foundation/JSONFields.h"

#include <string>

namespace tessra {

/// One row of a compatibility report.
struct MultiAppCompatibilityCheck final {
    std::string name;
    bool passed = false;
    std::string detail;

    friend bool operator==(const MultiAppCompatibilityCheck&, const MultiAppCompatibilityCheck&) = default;
};

void to_json(Json& json, const MultiAppCompatibilityCheck& value);
/// Every key is required.
void from_json(const Json& json, MultiAppCompatibilityCheck& value);

} // namespace tessra
