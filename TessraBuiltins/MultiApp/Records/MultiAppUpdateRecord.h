#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstanceUpdateState.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>

namespace tessra {

/// The record of one instance update or roll-back.
struct MultiAppUpdateRecord final {
    Uuid id;
    Uuid instanceID;
    std::string oldVersion;
    std::string newVersion;
    std::string oldBuildVersion;
    std::string newBuildVersion;
    MultiAppInstanceUpdateState state{};
    std::optional<FileUrl> backupPath;
    std::optional<FileUrl> stagingPath;
    std::optional<std::string> errorMessage;
    MultiAppDate startedAt;
    std::optional<MultiAppDate> completedAt;

    friend bool operator==(const MultiAppUpdateRecord&, const MultiAppUpdateRecord&) = default;
};

void to_json(Json& json, const MultiAppUpdateRecord& value);
/// Every key but backupPath, stagingPath, errorMessage, completedAt is required.
void from_json(const Json& json, MultiAppUpdateRecord& value);

} // namespace tessra
