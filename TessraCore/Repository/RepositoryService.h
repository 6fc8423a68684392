#pragma once

#include "Platform/Http/HttpClient.h"
#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Package/UpdateChannel.h"
#include "TessraCore/Repository/CatalogCache.h"
#include "TessraCore/Repository/CatalogKeyring.h"
#include "TessraCore/Repository/CatalogListing.h"
#include "TessraCore/Repository/CatalogPluginSource.h"
#include "TessraCore/Repository/CatalogSnapshot.h"
#include "TessraCore/Repository/PluginUpdate.h"
#include "TessraCore/Repository/RepositoryConfigStore.h"
#include "TessraCore/Repository/RepositoryRefreshReport.h"
#include "TessraCore/Repository/ResolvedPlugin.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class AccountService;
class LoggingCenter;
struct PluginInstallation;

/// The client of plug-in repositories: owns the repository list, fetches and verifies each
/// repository's catalog from a web server or a local folder, keeps the catalogs read while
/// the program runs in memory and the last verified one of each repository on disk for
/// offline use, builds the market's list, resolves versions, downloads packages and looks
/// for updates.
///
/// Every operation blocks its caller and may run on any thread, several at once. One lock
/// guards the memory cache, held for single lookups and insertions only, never across the
/// network, a file or the log.
class RepositoryService final {
public:
    /// The session's idle limit and whole-transfer limit.
    static constexpr auto kRequestTimeout = std::chrono::seconds(15);
    static constexpr auto kResourceTimeout = std::chrono::seconds(120);
    /// The catalog request's own idle limit; the session's stricter one applies.
    static constexpr auto kCatalogRequestTimeout = std::chrono::seconds(60);
    /// The most bytes of an icon taken in, the most the icon decoder reads.
    static constexpr std::uintmax_t kMaximumIconBytes = 16 * 1024 * 1024;

    /// Creates the repository list's store with `defaults` and an empty memory cache; never
    /// fails. `logging` and `account` (which may be null: no download addresses by slug) are
    /// not owned and must outlive the service. `keyring` holds the trusted catalog keys.
    RepositoryService(const PluginPaths& paths, LoggingCenter& logging, HostEnvironment host,
                      std::vector<RepositoryConfig> defaults, AccountService* account = nullptr,
                      CatalogKeyring keyring = CatalogKeyring());

    RepositoryService(const RepositoryService&) = delete;
    RepositoryService& operator=(const RepositoryService&) = delete;

    [[nodiscard]] const PluginPaths& paths() const noexcept { return m_paths; }
    /// The trusted catalog keys the service verifies with.
    [[nodiscard]] const CatalogKeyring& keyring() const noexcept { return m_keyring; }

    /// The whole repository list, in order.
    [[nodiscard]] std::vector<RepositoryConfig> repositories() const;
    [[nodiscard]] std::optional<RepositoryConfig> repository(std::string_view id) const;
    /// Replaces the entry with that id where it stands, else appends; the file is written.
    void addRepository(const RepositoryConfig& repository);
    void removeRepository(std::string_view id);
    /// Reads the repository list's file again when it changed on disk, so an edit by hand
    /// takes effect; logs what it did. False when the changed file does not decode and the
    /// list in memory stays.
    bool reloadRepositories();
    /// The repository list's file.
    [[nodiscard]] const std::filesystem::path& repositoriesFile() const noexcept { return m_store.fileURL(); }

    /// The catalog of one repository: from memory, else fetched and verified (then kept in
    /// memory and on disk), else, when fetching fails, the disk cache marked stale (then kept
    /// in memory). Throws the fetch's error when there is no usable cache.
    [[nodiscard]] CatalogSnapshot catalogSnapshot(const RepositoryConfig& repository);

    /// Empties the memory cache and asks each enabled repository for its catalog, in list
    /// order, one report each. Never throws.
    [[nodiscard]] std::vector<RepositoryRefreshReport> refreshAll();

    /// Every plug-in of the enabled repositories, the first repository in list order winning
    /// an id, in natural name order. Repositories whose catalog fails are skipped.
    [[nodiscard]] std::vector<CatalogPluginSource> allPlugins();
    /// The same, with the repositories skipped and why; each one skipped is logged.
    [[nodiscard]] CatalogListing listing();

    /// The icon of a catalog plug-in of `repository`; nothing when it has none, it cannot be
    /// read, it is larger than `kMaximumIconBytes`, or (in a local folder) its file lies,
    /// links resolved, outside the folder. An http answer's body is returned whatever its status.
    [[nodiscard]] std::optional<std::string> iconData(const CatalogPlugin& plugin, const RepositoryConfig& repository);

    /// The version to install: in the first enabled repository, in list order, whose entry
    /// (found by id or slug) has one that suits the host, the exact `version` when given,
    /// else the highest non-yanked one on `channel`. Throws `TessraError::versionNotFound`,
    /// or `TessraError::incompatible` with the last host-check failure when versions were
    /// found but none suits the host.
    [[nodiscard]] ResolvedPlugin resolve(std::string_view pluginID, const std::optional<std::string>& version,
                                         UpdateChannel channel);

    /// Brings the resolved version's package to `Downloads/<id>-<version>-<tag>.tpp`, after
    /// checking its size (at most `PackageLimits::maximumPackageSize`, stopping a transfer as
    /// soon as it is exceeded) and its SHA-256 digest; returns that file, which the caller
    /// deletes. Throws `TessraError`, `HttpError`, the account service's errors or
    /// `std::filesystem::filesystem_error`; a failed download leaves nothing in `Downloads`.
    [[nodiscard]] std::filesystem::path download(const ResolvedPlugin& resolved);

    /// One entry per installed plug-in from a repository, not pinned, with a newer version on
    /// its channel (or, with `compatible` false, none that suits the host), in the given
    /// order. Never throws.
    [[nodiscard]] std::vector<PluginUpdate> checkUpdates(const std::vector<PluginInstallation>& installed);

private:
    /// The document as received and its signature text (nothing when none came with it).
    struct SignedDocument {
        std::string bytes;
        std::optional<std::string> signature;
    };

    [[nodiscard]] CatalogSnapshot fetchCatalog(const RepositoryConfig& repository) const;
    [[nodiscard]] SignedDocument fetchHttpCatalog(const RepositoryConfig& repository) const;
    [[nodiscard]] static SignedDocument readLocalCatalog(const RepositoryConfig& repository);
    [[nodiscard]] std::optional<CatalogSnapshot> cachedSnapshot(const RepositoryConfig& repository) const;
    void remember(const std::string& repositoryID, const CatalogSnapshot& snapshot);

    /// The package of `resolved` checked and placed at `target`.
    void fetchPackage(const ResolvedPlugin& resolved, const std::filesystem::path& target) const;
    [[nodiscard]] std::string packageAddress(const ResolvedPlugin& resolved) const;
    /// Fetches `url` into a temporary file in `Downloads`, stopping once it outgrows the
    /// package limit; throws for a status outside 200 to 299.
    [[nodiscard]] HttpDownload downloadFile(const std::string& url) const;

    const PluginPaths m_paths;
    LoggingCenter& m_logging;
    const HostEnvironment m_host;
    AccountService* const m_account;
    const CatalogKeyring m_keyring;
    RepositoryConfigStore m_store;
    const CatalogCache m_cache;
    const HttpClient m_session;

    std::mutex m_lock;
    std::map<std::string, CatalogSnapshot, std::less<>> m_memoryCache; // guarded by m_lock
};

} // namespace tessra
