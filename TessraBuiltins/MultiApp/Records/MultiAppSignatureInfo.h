#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppSignatureStatus.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// The code signature of a scanned application.
struct MultiAppSignatureInfo final {
    MultiAppSignatureStatus status{};
    std::optional<std::string> teamIdentifier;
    std::optional<std::string> signingIdentifier;
    std::vector<std::string> authorities;
    bool isAdHoc = false;

    friend bool operator==(const MultiAppSignatureInfo&, const MultiAppSignatureInfo&) = default;
};

void to_json(Json& json, const MultiAppSignatureInfo& value);
/// Every key but teamIdentifier, signingIdentifier is required.
void from_json(const Json& json, MultiAppSignatureInfo& value);

} // namespace tessra
