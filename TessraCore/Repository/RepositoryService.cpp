#include "TessraCore/Repository/RepositoryService.h"

#include "Platform/Http/HttpError.h"
#include "Platform/Http/URLReference.h"
#include "Platform/NoReplaceRename.h"
#include "Platform/PreferredLanguages.h"
#include "TessraCore/Account/AccountService.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Foundation/NaturalOrder.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/PathError.h"
#include "TessraCore/Foundation/SemVer.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Foundation/Uuid.h"
#include "TessraCore/Host/PluginInstallation.h"
#include "TessraCore/Package/Hashing.h"
#include "TessraCore/Package/ManifestValidator.h"
#include "TessraCore/Package/PackageLimits.h"
#include "TessraCore/Repository/RepositoryLocation.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <set>
#include <stop_token>
#include <system_error>

namespace tessra {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSignatureHeader = "X-Tessra-Signature";
constexpr std::string_view kLocalCatalogFile = "catalog.json";
constexpr std::string_view kLocalSignatureFile = "metadata.sig";
constexpr std::size_t kDownloadTagLength = 8;
constexpr std::size_t kErrorBodyCharacterLimit = 200;

/// "2025-03-01 08:30:00 +0000": the cache's fetch time as the offline log line gives it.
std::string logTimestamp(TimePoint time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d +0000", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

bool isValidUTF8(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<std::int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

std::optional<std::string> readSignatureFile(const fs::path& file)
{
    std::string text;
    try {
        text = JSONCoding::readData(file);
    } catch (const fs::filesystem_error&) {
        return std::nullopt; // missing or unreadable: unsigned
    }
    if (!isValidUTF8(text))
        return std::nullopt; // not text at all: unsigned as well
    return std::string(trimmedWhitespace(text));
}

/// The status a download failure names when the answer was not HTTP at all.
constexpr int kNoHttpStatus = -1;

std::string downloadFailureMessage(int status)
{
    return "下载失败（HTTP " + std::to_string(status) + "）";
}

/// "下载失败（HTTP 404）", with "：" and the body's first characters when it holds text.
std::string downloadFailureMessage(int status, const fs::path& body)
{
    std::string message = downloadFailureMessage(status);
    std::string text;
    try {
        text = JSONCoding::readData(body);
    } catch (const fs::filesystem_error&) {
        return message;
    }
    if (!isValidUTF8(text))
        return message;
    const auto trimmed = trimmedWhitespace(text);
    if (trimmed.empty())
        return message;
    message += "：";
    const auto characters = userPerceivedCharacters(trimmed);
    for (std::size_t index = 0; index < characters.size() && index < kErrorBodyCharacterLimit; ++index)
        message += characters[index];
    return message;
}

/// The versions to try, best first: the exact text when one is asked for (channel and
/// withdrawal not looked at), else the channel's published versions from the highest SemVer
/// down, a text that is not one counting as 0.0.0, equal ones in catalog order.
std::vector<CatalogVersion> candidates(const CatalogPlugin& plugin, const std::optional<std::string>& version,
                                       UpdateChannel channel)
{
    std::vector<CatalogVersion> result;
    if (version) {
        std::copy_if(plugin.versions.begin(), plugin.versions.end(), std::back_inserter(result),
                     [&](const CatalogVersion& candidate) { return candidate.version == *version; });
        return result;
    }
    std::copy_if(plugin.versions.begin(), plugin.versions.end(), std::back_inserter(result),
                 [&](const CatalogVersion& candidate) { return candidate.channel == channel && !candidate.isYanked(); });
    const auto order = [](const CatalogVersion& a, const CatalogVersion& b) {
        return SemVer::TotalOrder{}(b.semVer().value_or(SemVer()), a.semVer().value_or(SemVer()));
    };
    std::stable_sort(result.begin(), result.end(), order);
    return result;
}

const CatalogPlugin* findPlugin(const RepositoryCatalog& catalog, std::string_view idOrSlug)
{
    for (const auto& plugin : catalog.plugins) {
        if (plugin.id == idOrSlug || (plugin.slug && *plugin.slug == idOrSlug))
            return &plugin;
    }
    return nullptr;
}

/// Copies a local repository's package; a copy that fails part-way is removed.
void copyPackage(const fs::path& source, const fs::path& target)
{
    try {
        fs::copy_file(source, target, fs::copy_options::none);
    } catch (const fs::filesystem_error& error) {
        if (error.code() != std::errc::file_exists) {
            std::error_code ignored;
            fs::remove(target, ignored);
        }
        throw;
    }
}

void checkSize(const fs::path& package)
{
    if (static_cast<std::int64_t>(fs::file_size(package)) > PackageLimits::maximumPackageSize)
        throw TessraError::packageRejected("插件包超过大小上限");
}

void checkDigest(const fs::path& package, const CatalogVersion& version)
{
    // Exact text: the catalog must give the digest in lower case, as it is computed.
    if (Hashing::sha256HexOfFile(package) != version.sha256)
        throw TessraError::verificationFailed("插件包 SHA-256 不匹配");
}

} // namespace

RepositoryService::RepositoryService(const PluginPaths& paths, LoggingCenter& logging, HostEnvironment host,
                                     std::vector<RepositoryConfig> defaults, AccountService* account,
                                     CatalogKeyring keyring)
    : m_paths(paths)
    , m_logging(logging)
    , m_host(std::move(host))
    , m_account(account)
    , m_keyring(std::move(keyring))
    , m_store(paths, std::move(defaults))
    , m_cache(paths)
    , m_session(HttpClient::Timeouts{kRequestTimeout, kResourceTimeout})
{
}

std::vector<RepositoryConfig> RepositoryService::repositories() const
{
    return m_store.repositories();
}

std::optional<RepositoryConfig> RepositoryService::repository(std::string_view id) const
{
    return m_store.repository(id);
}

void RepositoryService::addRepository(const RepositoryConfig& repository)
{
    m_store.add(repository);
}

void RepositoryService::removeRepository(std::string_view id)
{
    m_store.remove(id);
}

bool RepositoryService::reloadRepositories()
{
    switch (m_store.reloadIfChanged()) {
    case RepositoryConfigStore::Reload::unchanged: return true;
    case RepositoryConfigStore::Reload::reloaded: {
        const auto count = m_store.repositories().size();
        {
            std::lock_guard lock(m_lock);
            m_memoryCache.clear();
        }
        m_logging.log(LogLevel::info, "仓库配置已重新读取：" + m_store.fileURL().string() + "（"
                                          + std::to_string(count) + " 个仓库）");
        return true;
    }
    case RepositoryConfigStore::Reload::undecodable:
        m_logging.log(LogLevel::warn, "仓库配置无法解析，继续使用已载入的列表：" + m_store.fileURL().string());
        return false;
    }
    return true;
}

// Catalogs

CatalogSnapshot RepositoryService::catalogSnapshot(const RepositoryConfig& repository)
{
    {
        std::lock_guard lock(m_lock);
        if (const auto found = m_memoryCache.find(repository.id); found != m_memoryCache.end())
            return found->second;
    }
    CatalogSnapshot snapshot;
    try {
        snapshot = fetchCatalog(repository);
    } catch (...) {
        auto cached = cachedSnapshot(repository);
        if (!cached)
            throw;
        remember(repository.id, *cached);
        m_logging.log(LogLevel::warn,
                      "仓库 " + repository.id + " 离线，使用 " + logTimestamp(cached->fetchedAt) + " 的缓存");
        return std::move(*cached);
    }
    remember(repository.id, snapshot);
    m_cache.write(CachedCatalog{snapshot.fetchedAt, snapshot.catalog}, repository.id);
    m_logging.log(LogLevel::info, "仓库 " + repository.id + " 已刷新：" + std::to_string(snapshot.catalog.plugins.size())
                                      + " 个插件");
    return snapshot;
}

std::vector<RepositoryRefreshReport> RepositoryService::refreshAll()
{
    {
        std::lock_guard lock(m_lock);
        m_memoryCache.clear();
    }
    std::vector<RepositoryRefreshReport> reports;
    for (const auto& repository : m_store.enabledRepositories()) {
        try {
            const auto snapshot = catalogSnapshot(repository);
            const auto count = static_cast<std::int64_t>(snapshot.catalog.plugins.size());
            reports.push_back({repository.id, !snapshot.stale, count, snapshot.stale ? "使用离线缓存" : "已刷新"});
        } catch (...) {
            reports.push_back({repository.id, false, 0, describe(std::current_exception())});
        }
    }
    return reports;
}

std::vector<CatalogPluginSource> RepositoryService::allPlugins()
{
    return listing().plugins;
}

CatalogListing RepositoryService::listing()
{
    CatalogListing result;
    std::set<std::string, std::less<>> taken;
    for (const auto& repository : m_store.enabledRepositories()) {
        std::optional<CatalogSnapshot> snapshot;
        try {
            snapshot = catalogSnapshot(repository);
        } catch (...) {
            // A repository that cannot be read offers nothing; the market says which and why.
            result.failures.push_back({repository, std::current_exception()});
            m_logging.log(LogLevel::warn, "仓库 " + repository.name + "（" + repository.id + "）不可用："
                                              + describe(std::current_exception()));
            continue;
        }
        for (auto& plugin : snapshot->catalog.plugins) {
            if (taken.insert(plugin.id).second)
                result.plugins.push_back({repository, std::move(plugin)});
        }
    }
    const auto order = NaturalOrder::forPreferredLanguages(PreferredLanguages::current());
    std::stable_sort(result.plugins.begin(), result.plugins.end(),
                     [&](const CatalogPluginSource& a, const CatalogPluginSource& b) {
                         return order.compare(a.plugin.name, b.plugin.name) < 0;
                     });
    return result;
}

std::optional<std::string> RepositoryService::iconData(const CatalogPlugin& plugin, const RepositoryConfig& repository)
{
    if (!plugin.icon)
        return std::nullopt;
    if (repository.kind == RepositoryKind::local) {
        const auto file = RepositoryLocation::fileInFolder(repository, *plugin.icon);
        std::error_code error;
        if (!file || !fs::is_regular_file(*file, error) || fs::file_size(*file, error) > kMaximumIconBytes || error)
            return std::nullopt;
        try {
            auto bytes = JSONCoding::readData(*file);
            if (bytes.size() > kMaximumIconBytes)
                return std::nullopt;
            return bytes;
        } catch (const fs::filesystem_error&) {
            return std::nullopt;
        }
    }
    const auto base = RepositoryLocation::packageURL(repository, "");
    const auto url = base ? resolveURL(*base, *plugin.icon) : std::nullopt;
    if (!url)
        return std::nullopt;
    try {
        auto body = m_session.send(HttpRequest{"GET", *url, {}, {}, std::nullopt}).body;
        if (body.size() > kMaximumIconBytes)
            return std::nullopt;
        return body;
    } catch (const HttpError&) {
        return std::nullopt;
    }
}

CatalogSnapshot RepositoryService::fetchCatalog(const RepositoryConfig& repository) const
{
    const auto document =
        repository.kind == RepositoryKind::http ? fetchHttpCatalog(repository) : readLocalCatalog(repository);
    auto catalog = JSONCoding::decode<RepositoryCatalog>(document.bytes);
    m_keyring.verify(catalog, document.bytes, document.signature, repository);
    return CatalogSnapshot{std::move(catalog), std::chrono::system_clock::now(), false};
}

RepositoryService::SignedDocument RepositoryService::fetchHttpCatalog(const RepositoryConfig& repository) const
{
    const auto url = RepositoryLocation::catalogURL(repository);
    if (!url)
        throw TessraError::repositoryUnavailable("仓库地址无效");
    HttpRequest request{"GET", *url, {{"Accept", "application/json"}}, {}, kCatalogRequestTimeout};
    HttpResponse response;
    try {
        response = m_session.send(request);
    } catch (const HttpError& error) {
        if (error.kind() == HttpError::Kind::badResponse)
            throw TessraError::repositoryUnavailable("仓库返回非 2xx 响应");
        throw;
    }
    if (response.status < 200 || response.status > 299)
        throw TessraError::repositoryUnavailable("仓库返回非 2xx 响应");
    return {std::move(response.body), response.headers.value(kSignatureHeader)};
}

RepositoryService::SignedDocument RepositoryService::readLocalCatalog(const RepositoryConfig& repository)
{
    const auto folder = RepositoryLocation::folder(repository);
    auto bytes = JSONCoding::readData(folder / kLocalCatalogFile);
    return {std::move(bytes), readSignatureFile(folder / kLocalSignatureFile)};
}

std::optional<CatalogSnapshot> RepositoryService::cachedSnapshot(const RepositoryConfig& repository) const
{
    auto cached = m_cache.read(repository.id);
    if (!cached)
        return std::nullopt;
    return CatalogSnapshot{std::move(cached->catalog), cached->fetchedAt, true};
}

void RepositoryService::remember(const std::string& repositoryID, const CatalogSnapshot& snapshot)
{
    std::lock_guard lock(m_lock);
    m_memoryCache.insert_or_assign(repositoryID, snapshot);
}

// Resolution, download and updates

ResolvedPlugin RepositoryService::resolve(std::string_view pluginID, const std::optional<std::string>& version,
                                          UpdateChannel channel)
{
    std::optional<std::string> lastFailure;
    for (const auto& repository : m_store.enabledRepositories()) {
        std::optional<CatalogSnapshot> snapshot;
        try {
            snapshot = catalogSnapshot(repository);
        } catch (...) {
            continue;
        }
        const CatalogPlugin* plugin = findPlugin(snapshot->catalog, pluginID);
        if (plugin == nullptr)
            continue;
        for (auto& candidate : candidates(*plugin, version, channel)) {
            try {
                ManifestValidator::checkCompatibility(candidate.manifest, m_host);
            } catch (const TessraError& error) {
                lastFailure = error.message();
                continue;
            }
            return ResolvedPlugin{repository, snapshot->catalog, *plugin, std::move(candidate)};
        }
    }
    if (lastFailure)
        throw TessraError::incompatible(*lastFailure);
    throw TessraError::versionNotFound("未找到插件 " + std::string(pluginID) + " 的可用版本");
}

fs::path RepositoryService::download(const ResolvedPlugin& resolved)
{
    // The package must be the plug-in that was asked for: otherwise installing A could
    // install, or overwrite, B.
    if (resolved.version.manifest.id != resolved.plugin.id)
        throw TessraError::packageRejected("包内插件 id 与仓库元数据不一致");
    const std::string tag = Uuid::random().text().substr(0, kDownloadTagLength);
    const std::string name = resolved.plugin.id + "-" + resolved.version.version + "-" + tag + ".tpp";
    fs::path target;
    try {
        target = appendingPathComponent(m_paths.downloadsDirectory(), name);
    } catch (const PathError& error) {
        throw TessraError::packageRejected(error.what());
    }
    m_paths.createBaseDirectories();
    fetchPackage(resolved, target);
    return target;
}

void RepositoryService::fetchPackage(const ResolvedPlugin& resolved, const fs::path& target) const
{
    const auto& repository = resolved.repository;
    if (repository.kind == RepositoryKind::local) {
        const auto source = RepositoryLocation::fileInFolder(repository, resolved.version.packagePath);
        if (!source || !fs::exists(*source)) {
            const auto shown = source.value_or(RepositoryLocation::folder(repository) / resolved.version.packagePath);
            throw TessraError::repositoryUnavailable("插件包不存在：" + shown.lexically_normal().string());
        }
        checkSize(*source);
        checkDigest(*source, resolved.version);
        copyPackage(*source, target);
        return;
    }
    auto downloaded = downloadFile(packageAddress(resolved));
    checkSize(downloaded.file());
    checkDigest(downloaded.file(), resolved.version);
    renameNoReplace(downloaded.file(), target);
    (void)downloaded.release();
}

std::string RepositoryService::packageAddress(const ResolvedPlugin& resolved) const
{
    const auto& slug = resolved.plugin.slug;
    if (resolved.repository.isOfficial() && m_account != nullptr && slug && !slug->empty())
        return m_account->downloadURL(*slug, resolved.version.version);
    const auto url = RepositoryLocation::packageURL(resolved.repository, resolved.version.packagePath);
    if (!url)
        throw TessraError::repositoryUnavailable("仓库地址无效");
    return *url;
}

HttpDownload RepositoryService::downloadFile(const std::string& url) const
{
    std::stop_source stop;
    bool tooLarge = false;
    const auto watchSize = [&](std::int64_t received, std::int64_t expected) {
        if (received > PackageLimits::maximumPackageSize || expected > PackageLimits::maximumPackageSize) {
            tooLarge = true;
            stop.request_stop();
        }
    };
    std::optional<HttpDownload> downloaded;
    try {
        downloaded.emplace(m_session.download(HttpRequest{"GET", url, {}, {}, std::nullopt},
                                              m_paths.downloadsDirectory(), watchSize, stop.get_token()));
    } catch (const HttpError& error) {
        if (tooLarge)
            throw TessraError::packageRejected("插件包超过大小上限");
        if (error.kind() == HttpError::Kind::badResponse)
            throw TessraError::repositoryUnavailable(downloadFailureMessage(kNoHttpStatus));
        throw;
    }
    if (tooLarge)
        throw TessraError::packageRejected("插件包超过大小上限");
    if (downloaded->status() < 200 || downloaded->status() > 299)
        throw TessraError::repositoryUnavailable(downloadFailureMessage(downloaded->status(), downloaded->file()));
    return std::move(*downloaded);
}

std::vector<PluginUpdate> RepositoryService::checkUpdates(const std::vector<PluginInstallation>& installed)
{
    std::vector<PluginUpdate> updates;
    for (const auto& installation : installed) {
        if (!installation.source.repositoryID() || installation.updatePolicy == UpdatePolicy::pinned)
            continue;
        const auto current = SemVer::parse(installation.activeVersion);
        if (!current)
            continue;
        try {
            const auto resolved = resolve(installation.manifest.id, std::nullopt, installation.updateChannel);
            const auto latest = resolved.version.semVer();
            if (latest && *current < *latest)
                updates.push_back({installation.manifest.id, installation.activeVersion, resolved.version.version,
                                   resolved.version.releaseNotes, false, true, std::nullopt});
        } catch (const TessraError& error) {
            if (error.errorCase() == TessraError::Case::incompatible)
                updates.push_back({installation.manifest.id, installation.activeVersion, installation.activeVersion,
                                   std::nullopt, false, false, error.message()});
        } catch (const std::exception&) {
            // Any other failure: nothing to report for this plug-in.
        }
    }
    return updates;
}

} // namespace tessra
