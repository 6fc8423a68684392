#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessra {

/// One backup of an instance; also the backup folder's `manifest.json`.
struct MultiAppBackupRecord final {
    Uuid id;
    Uuid instanceID;
    std::string instanceName;
    FileUrl path;
    std::string version;
    std::string buildVersion;
    bool includesData = false;
    std::optional<std::int64_t> sizeBytes;
    MultiAppDate createdAt;

    friend bool operator==(const MultiAppBackupRecord&, const MultiAppBackupRecord&) = default;
};

void to_json(Json& json, const MultiAppBackupRecord& value);
/// Every key but sizeBytes is required.
void from_json(const Json& json, MultiAppBackupRecord& value);

} // namespace tessra
