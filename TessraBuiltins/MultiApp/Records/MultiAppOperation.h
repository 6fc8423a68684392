#pragma once

#include "TessraCore/Foundation/JSONFields.h"

#include <string>

namespace tessra {

/// One step of a creation plan.
struct MultiAppOperation final {
    std::string name;
    std::string detail;
    bool willExecute = false;

    friend bool operator==(const MultiAppOperation&, const MultiAppOperation&) = default;
};

void to_json(Json& json, const MultiAppOperation& value);
/// Every key is required.
void from_json(const Json& json, MultiAppOperation& value);

} // namespace tessra
