#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityGrade.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstanceUpdatePolicy.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstanceUpdateState.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningSummary.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// One instance of an application. Where `isSandboxed` is used, absent counts as false.
struct MultiAppInstance final {
    Uuid id;
    std::string name;
    Uuid originalApplicationID;
    std::string originalBundleIdentifier;
    std::string instanceBundleIdentifier;
    MultiAppEngine engine{};
    FileUrl applicationPath;
    FileUrl sourceApplicationPath;
    FileUrl dataPath;
    FileUrl configurationPath;
    FileUrl instanceDirectory;
    std::string version;
    std::string buildVersion;
    std::string sourceVersion;
    std::string sourceBuildVersion;
    std::optional<std::string> sourceTeamIdentifier;
    std::optional<std::string> sourceExecutableSHA256;
    int isolationLevel = 0;
    MultiAppCompatibilityGrade compatibilityGrade{};
    MultiAppInstanceUpdatePolicy updatePolicy{};
    MultiAppInstanceUpdateState updateState{};
    std::vector<std::string> launchArguments;
    std::optional<std::string> adapterID;
    std::optional<bool> isSandboxed;
    std::optional<MultiAppSigningSummary> signing;
    std::optional<FileUrl> customIconPath;
    MultiAppDate createdAt;
    MultiAppDate updatedAt;
    std::vector<std::string> notes;

    friend bool operator==(const MultiAppInstance&, const MultiAppInstance&) = default;
};

void to_json(Json& json, const MultiAppInstance& value);
/// Every key but sourceTeamIdentifier, sourceExecutableSHA256, adapterID, isSandboxed, signing, customIconPath is required.
void from_json(const Json& json, MultiAppInstance& value);

} // namespace tessra
