#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>

namespace tessra {

/// The outcome of restoring a backup.
struct MultiAppRestoreResult final {
    Uuid backupID;
    Uuid instanceID;
    std::string instanceName;
    std::string restoredVersion;
    bool restoredData = false;
    std::optional<FileUrl> safetyBackupPath;

    friend bool operator==(const MultiAppRestoreResult&, const MultiAppRestoreResult&) = default;
};

void to_json(Json& json, const MultiAppRestoreResult& value);
/// Every key but safetyBackupPath is required.
void from_json(const Json& json, MultiAppRestoreResult& value);

} // namespace tessra
