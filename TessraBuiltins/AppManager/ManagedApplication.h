#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tessra {

/// One installed application as the application manager and the launcher see it.
struct ManagedApplication final {
    /// The display name: CFBundleDisplayName, else CFBundleName, else the folder's
    /// name, without a final ".app".
    std::string name;
    /// CFBundleIdentifier; empty when the bundle has none.
    std::string bundleIdentifier;
    /// CFBundleShortVersionString; may be empty.
    std::string version;
    /// The full path of the bundle.
    std::string path;
    /// When the bundle folder's contents last changed, in whole seconds.
    std::optional<std::chrono::system_clock::time_point> lastModified;
    /// `path` begins with "/System/".
    bool isSystem = false;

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
