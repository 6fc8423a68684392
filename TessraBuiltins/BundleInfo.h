#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>

/// Facts of an application bundle read from its information dictionary, the same for the
/// application manager and the multi-app scanner.
namespace tessra::BundleInfo {

/// The string of `key` in `info`; empty when it is missing or no string.
[[nodiscard]] std::string string(const nlohmann::json& info, const char* key);

/// The name people know the bundle by: `CFBundleDisplayName`, else `CFBundleName` (non-empty
/// strings of `info`), else the folder's name without a ".app" of any case; a final ".app"
/// is dropped in every case.
[[nodiscard]] std::string displayName(const nlohmann::json& info, const std::filesystem::path& bundle);

/// The bundle's icon file: `CFBundleIconFile`, with ".icns" appended when its name does not
/// end with it, as one safe path component under "Contents/Resources"; none when the key
/// is missing, the name is refused or no regular file is there.
[[nodiscard]] std::optional<std::filesystem::path> iconFile(const nlohmann::json& info,
                                                            const std::filesystem::path& bundle);

} // namespace tessra::BundleInfo
