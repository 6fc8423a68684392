#pragma once

#include "TessraBuiltins/AppManager/ManagedApplication.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// One launchable thing of the launcher: an application or a multi-app instance.
/// Identified by `id`; built by the model's apply step and never changed afterwards.
struct LauncherItem final {
    enum class Kind { application, instance };

    /// "app:" + the bundle identifier (the bundle's path without one) or the desktop-file
    /// ID; "instance:" + the instance's UUID text.
    std::string id;
    std::string name;
    /// The bundle identifier (the path without one), the desktop-file ID, or the instance's
    /// engine and original application.
    std::string detail;
    Kind kind = Kind::application;
    /// What an application item is on disk, as the application manager tells them apart;
    /// an instance item is a bundle.
    ManagedApplication::Kind applicationKind = ManagedApplication::Kind::bundle;
    /// The bundle, the desktop entry's file, or the instance's application.
    std::filesystem::path appURL;
    std::optional<Uuid> instanceID;
    /// What the grid draws: a file whose icon or image is shown (the bundle, an instance's
    /// custom icon), or for a desktop entry its `Icon` (a file path or a theme name).
    std::string iconSource;
    /// The real identifier for actions that need one (the application manager's record,
    /// cleaning): `CFBundleIdentifier`, empty for a bundle without one; a desktop entry's ID
    /// without ".desktop"; empty for an instance, whose actions go through `instanceID`.
    std::string bundleIdentifier;
    bool isSystem = false;
    bool isPlayCover = false;
    std::optional<std::string> categoryID;

    /// Lower-cased once when the item is built, so a search lower-cases only its query.
    std::string lowercasedName;
    std::string lowercasedDetail;
    /// A desktop entry's Keywords, lower-cased; searched like the name and the detail.
    std::vector<std::string> lowercasedKeywords;
};

} // namespace tessra
