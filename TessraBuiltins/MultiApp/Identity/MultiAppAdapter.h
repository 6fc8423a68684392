#pragma once

#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// How the multi-app service keeps one kind of application's data apart. In
/// `profileArgument`, "%@" stands for a directory path.
struct MultiAppAdapter final {
    std::string id;
    std::string name;
    std::string version;
    bool supportsProfile = false;
    std::optional<std::string> profileArgument;
    std::vector<std::string> bundleIdentifierPrefixes;
    bool requiresElectronFramework = false;
    std::vector<std::string> notes;

    friend bool operator==(const MultiAppAdapter&, const MultiAppAdapter&) = default;
};

void to_json(Json& json, const MultiAppAdapter& value);
/// Every key but profileArgument is required.
void from_json(const Json& json, MultiAppAdapter& value);

} // namespace tessra
