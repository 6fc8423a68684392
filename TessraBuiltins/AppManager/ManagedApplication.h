#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tessra {

/// One installed application as the application manager and the launcher see it: an
/// application bundle, or one of this machine's desktop entries.
struct ManagedApplication final {
    enum class Kind {
        /// A ".app" bundle.
        bundle,
        /// A freedesktop desktop entry (`DesktopEntryIndex`): `path` is the entry file.
        desktopEntry,
    };

    /// The display name: CFBundleDisplayName, else CFBundleName, else the folder's
    /// name, without a final ".app". An entry's localised Name.
    std::string name;
    /// CFBundleIdentifier; empty when the bundle has none. An entry's desktop-file ID
    /// without ".desktop".
    std::string bundleIdentifier;
    /// CFBundleShortVersionString; may be empty. An entry's: the version of the Debian
    /// package that holds its program, else empty.
    std::string version;
    /// The full path of the bundle, or of the entry file.
    std::string path;
    /// When the bundle folder's contents (the entry file) last changed, in whole seconds.
    std::optional<std::chrono::system_clock::time_point> lastModified;
    /// `path` begins with "/System/"; for an entry, it lies outside the user's own
    /// applications folder.
    bool isSystem = false;
    Kind kind = Kind::bundle;

    /// The identity of the record: its path.
    [[nodiscard]] const std::string& id() const noexcept { return path; }

    friend bool operator==(const ManagedApplication&, const ManagedApplication&) = default;
};

} // namespace tessra

template <>
struct std::hash<tessra::ManagedApplication> {
    std::size_t operator()(const tessra::ManagedApplication& application) const noexcept
    {
        // Equal records share their path, so the path alone keeps hash and equality agreed.
        return std::hash<std::string>{}(application.path);
    }
};
