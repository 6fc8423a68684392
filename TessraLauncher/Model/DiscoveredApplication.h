#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tessra {

/// An application bundle as discovery found it, before it becomes a launcher item.
struct DiscoveredApplication final {
    /// The display name; never empty.
    std::string name;
    /// The key of the bundle: its `CFBundleIdentifier` when that is a non-empty string,
    /// else the path of its canonical location. Never empty.
    std::string bundleIdentifier;
    /// The `CFBundleIdentifier` itself; empty when the bundle has none. Whatever needs a
    /// real identifier (cleaning data, the application manager's record) uses this one.
    std::string declaredBundleIdentifier;
    /// The location as found in the folder (links not resolved).
    std::filesystem::path path;
    /// The canonical location lies under the system's applications ("/System/").
    bool isSystem = false;
    /// A component of the found location is "PlayCover" in any letter case.
    bool isPlayCover = false;
    /// `LSApplicationCategoryType` when a non-empty string.
    std::optional<std::string> categoryID;

    friend bool operator==(const DiscoveredApplication&, const DiscoveredApplication&) = default;
};

} // namespace tessra
