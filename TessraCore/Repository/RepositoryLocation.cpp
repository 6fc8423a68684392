#include "TessraCore/Repository/RepositoryLocation.h"

#include "Platform/Files/UserFolders.h"
#include "Platform/Http/URLReference.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Repository/RepositoryConfig.h"

namespace tessra {

namespace {

constexpr std::string_view kOfficialCatalogPath = "api/v1/catalog";
constexpr std::string_view kDeveloperCatalogPath = "catalog.json";

std::string baseOf(const RepositoryConfig& repository)
{
    std::string base = repository.location;
    if (!base.ends_with('/'))
        base += '/';
    return base;
}

} // namespace

std::optional<std::string> RepositoryLocation::packageURL(const RepositoryConfig& repository, std::string_view path)
{
    const std::string base = baseOf(repository);
    const auto parsedBase = URLReference::parse(base);
    if (!parsedBase || !parsedBase->isAbsolute())
        return std::nullopt;
    if (path.empty())
        return base;
    if (auto resolved = resolveURL(base, path))
        return resolved;
    return base;
}

std::optional<std::string> RepositoryLocation::catalogURL(const RepositoryConfig& repository)
{
    return packageURL(repository, repository.isOfficial() ? kOfficialCatalogPath : kDeveloperCatalogPath);
}

std::filesystem::path RepositoryLocation::folder(const RepositoryConfig& repository)
{
    return UserFolders::expandingTildeInPath(repository.location);
}

std::optional<std::filesystem::path> RepositoryLocation::fileInFolder(const RepositoryConfig& repository,
                                                                      std::string_view relativePath)
{
    const auto base = folder(repository);
    auto file = (base / std::filesystem::path(std::string(relativePath))).lexically_normal();
    if (!isInside(base, file))
        return std::nullopt;
    // A link inside the folder must not lead out of it: where the file really is counts.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return file;
    const auto resolvedBase = std::filesystem::canonical(base, error);
    if (error)
        return std::nullopt;
    const auto resolvedFile = std::filesystem::canonical(file, error);
    if (error || !isInside(resolvedBase, resolvedFile))
        return std::nullopt;
    return file;
}

} // namespace tessra
