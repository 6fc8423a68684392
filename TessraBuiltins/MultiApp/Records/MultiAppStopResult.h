#pragma once

#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessra {

/// The outcome of stopping an instance: the process ids ended and those still running.
struct MultiAppStopResult final {
    Uuid instanceID;
    std::string instanceName;
    std::vector<std::int32_t> terminatedProcesses;
    std::vector<std::int32_t> remainingProcesses;
    std::string message;

    friend bool operator==(const MultiAppStopResult&, const MultiAppStopResult&) = default;
};

void to_json(Json& json, const MultiAppStopResult& value);
/// Every key is required.
void from_json(const Json& json, MultiAppStopResult& value);

} // namespace tessra
