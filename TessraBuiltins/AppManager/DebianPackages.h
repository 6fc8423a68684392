#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// What the Debian package database says about the programs of desktop entries.
namespace tessra::DebianPackages {

/// The package that holds a file.
struct PackageFacts {
    std::string package;
    std::string version;
    /// Installed-Size in bytes, when the package states it.
    std::optional<std::int64_t> installedBytes;

    friend bool operator==(const PackageFacts&, const PackageFacts&) = default;
};

/// The packages holding each of `files` (looked up as given, with links resolved, and
/// under the other name of a merged /usr), keyed by the file as given; a file no package
/// holds is absent. Two runs of dpkg-query for all files together; empty when dpkg is
/// missing or fails. Slow.
[[nodiscard]] std::map<std::filesystem::path, PackageFacts> owners(const std::vector<std::filesystem::path>& files) noexcept;

/// The owners of each path in `dpkg-query -S` output, first package of a line, without
/// its architecture; lines about diversions are skipped.
[[nodiscard]] std::map<std::filesystem::path, std::string> parseSearchOutput(const std::string& output);

} // namespace tessra::DebianPackages
