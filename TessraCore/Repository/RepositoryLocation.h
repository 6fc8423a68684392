#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessra {

struct RepositoryConfig;

/// Where a repository's catalog, packages and icons lie, from its configured location.
struct RepositoryLocation final {
    RepositoryLocation() = delete;

    /// The location with "/" added unless it ends in one, joined with `path`: the base for an
    /// empty path, a full address unchanged (also on another host), otherwise `path` resolved
    /// against the base as a reference (RFC 3986), or the base when that gives nothing.
    /// Nothing when the base does not read as an absolute address.
    [[nodiscard]] static std::optional<std::string> packageURL(const RepositoryConfig& repository, std::string_view path);

    /// The catalog address of a repository of kind http: "api/v1/catalog" for id "official"
    /// or trust official, else "catalog.json", joined to the location.
    [[nodiscard]] static std::optional<std::string> catalogURL(const RepositoryConfig& repository);

    /// The folder of a repository of kind local, a leading "~" expanded.
    [[nodiscard]] static std::filesystem::path folder(const RepositoryConfig& repository);

    /// `relativePath` inside the folder of a local repository; nothing when the joined path,
    /// taken lexically, does not lie strictly inside the folder, or when it exists and,
    /// its links resolved, lies outside the folder's resolved path (or cannot be resolved).
    [[nodiscard]] static std::optional<std::filesystem::path> fileInFolder(const RepositoryConfig& repository,
                                                                          std::string_view relativePath);
};

} // namespace tessra
