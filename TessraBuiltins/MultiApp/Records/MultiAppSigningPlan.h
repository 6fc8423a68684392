#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppComponentPlan.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// The planned re-signing of a clone. `identity` is the identity's name, or "-" for ad hoc.
struct MultiAppSigningPlan final {
    std::string instanceBundleIdentifier;
    std::string identity;
    bool isAdHoc = false;
    bool removesProvisioningProfile = false;
    std::vector<MultiAppComponentPlan> components;
    std::vector<std::string> warnings;

    /// The components whose original and new bundle identifiers are both present and
    /// differ, in plan order.
    [[nodiscard]] std::vector<MultiAppComponentPlan> renamedComponents() const;

    friend bool operator==(const MultiAppSigningPlan&, const MultiAppSigningPlan&) = default;
};

void to_json(Json& json, const MultiAppSigningPlan& value);
/// Every key is required.
void from_json(const Json& json, MultiAppSigningPlan& value);

} // namespace tessra
