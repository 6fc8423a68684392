#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tessra::codesign {

/// Seals `path` anew, replacing any seal it had: ad hoc for the identity "-", else for the
/// identity of that name in the identity folder. `entitlementsFile`'s bytes are recorded
/// as they are. The signing identifier is the bundle's CFBundleIdentifier, else the file
/// name without its extension. Returns the exit status, with the failure on standard error.
[[nodiscard]] int sign(const std::filesystem::path& path, const std::string& identity,
                       const std::optional<std::filesystem::path>& entitlementsFile);

} // namespace tessra::codesign
