#pragma once

#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>

namespace tessra {

/// One nested code unit of a signing plan. `path` is relative to the bundle root
/// ("Contents/PlugIns/Share.appex"); `kind` names the structure list that holds it ("frameworks", …).
struct MultiAppComponentPlan final {
    std::string path;
    std::string kind;
    std::optional<std::string> originalBundleIdentifier;
    std::optional<std::string> newBundleIdentifier;

    friend bool operator==(const MultiAppComponentPlan&, const MultiAppComponentPlan&) = default;
};

void to_json(Json& json, const MultiAppComponentPlan& value);
/// Every key but originalBundleIdentifier, newBundleIdentifier is required.
void from_json(const Json& json, MultiAppComponentPlan& value);

} // namespace tessra
