#pragma once

#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>

namespace tessra {

/// The outcome of launching an instance.
struct MultiAppLaunchResult final {
    Uuid instanceID;
    std::string instanceName;
    std::string command;
    bool launched = false;
    bool isRunning = false;
    std::string message;

    friend bool operator==(const MultiAppLaunchResult&, const MultiAppLaunchResult&) = default;
};

void to_json(Json& json, const MultiAppLaunchResult& value);
/// Every key is required.
void from_json(const Json& json, MultiAppLaunchResult& value);

} // namespace tessra
