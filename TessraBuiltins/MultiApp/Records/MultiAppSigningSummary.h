#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// What re-signing a copy did. `identity.json` holds the same keys.
struct MultiAppSigningSummary final {
    std::string instanceBundleIdentifier;
    std::string identity;
    std::string identitySource;
    bool isAdHoc = false;
    int signedComponents = 0;
    int renamedComponents = 0;
    int removedProvisioningProfiles = 0;
    bool verified = false;
    std::optional<std::string> verificationDetail;
    std::vector<std::string> warnings;
    MultiAppDate signedAt;

    friend bool operator==(const MultiAppSigningSummary&, const MultiAppSigningSummary&) = default;
};

void to_json(Json& json, const MultiAppSigningSummary& value);
/// Every key but verificationDetail is required.
void from_json(const Json& json, MultiAppSigningSummary& value);

} // namespace tessra
