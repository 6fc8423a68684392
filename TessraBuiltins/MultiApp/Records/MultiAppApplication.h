#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppSignatureInfo.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppStructureInfo.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>

namespace tessra {

/// A scanned application bundle.
struct MultiAppApplication final {
    Uuid id;
    std::string name;
    std::string bundleIdentifier;
    std::string version;
    std::string buildVersion;
    FileUrl path;
    std::optional<FileUrl> executablePath;
    std::optional<std::string> minimumSystemVersion;
    std::optional<std::string> teamIdentifier;
    bool isSandboxed = false;
    MultiAppSignatureInfo signature;
    MultiAppStructureInfo structure;
    std::optional<std::string> executableSHA256;
    std::optional<std::string> adapterID;
    MultiAppDate discoveredAt;

    /// The version, followed by " (<build>)" when the build version is not empty.
    [[nodiscard]] std::string displayVersion() const;

    friend bool operator==(const MultiAppApplication&, const MultiAppApplication&) = default;
};

void to_json(Json& json, const MultiAppApplication& value);
/// Every key but executablePath, minimumSystemVersion, teamIdentifier, executableSHA256, adapterID is required.
void from_json(const Json& json, MultiAppApplication& value);

} // namespace tessra
