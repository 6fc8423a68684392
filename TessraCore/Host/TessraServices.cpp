#include "TessraCore/Host/TessraServices.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Http/URLReference.h"
#include "TessraCore/Account/AccountService.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/SemVer.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/BuiltinRuntimeDriver.h"
#include "TessraCore/Host/CommandDispatcher.h"
#include "TessraCore/Host/DynamicLibraryRuntimeDriver.h"
#include "TessraCore/Host/NavigationRegistry.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/PluginInstaller.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Host/PluginRuntimeManager.h"
#include "TessraCore/Host/PluginUpToDate.h"
#include "TessraCore/Host/PreparedPackage.h"
#include "TessraCore/Host/StartupCleanup.h"
#include "TessraCore/Host/UISchemaRuntimeDriver.h"
#include "TessraCore/Host/XPCServiceRuntimeDriver.h"
#include "TessraCore/Repository/RepositoryLocation.h"
#include "TessraCore/Repository/RepositoryService.h"

#include <fcntl.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace tessra {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWriteProbeName = ".write-probe";
constexpr std::string_view kWriteProbeBytes = "ok";
constexpr auto kWriteProbeMode = mode_t{0644};

void createBaseDirectoriesIgnoringFailure(const PluginPaths& paths) noexcept
{
    try {
        paths.createBaseDirectories();
    } catch (const std::exception&) {
    }
}

/// A package file the repository service downloaded, removed when the install or update
/// that reads it is over, whatever became of it. Only a file in `Downloads` is removed.
class DownloadedPackage final {
public:
    DownloadedPackage(fs::path file, fs::path downloads) : m_file(std::move(file)), m_downloads(std::move(downloads)) {}
    ~DownloadedPackage()
    {
        if (!isDirectChild(m_downloads, m_file))
            return;
        std::error_code ignored;
        fs::remove(m_file, ignored);
    }
    DownloadedPackage(const DownloadedPackage&) = delete;
    DownloadedPackage& operator=(const DownloadedPackage&) = delete;

    [[nodiscard]] const fs::path& file() const noexcept { return m_file; }

private:
    const fs::path m_file;
    const fs::path m_downloads;
};

/// Writes the probe bytes with a plain write, so a volume that refuses writes fails here.
void writeProbe(const fs::path& file)
{
    FileDescriptor descriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kWriteProbeMode));
    if (!descriptor)
        throwFileError("open", file, errno);
    writeAll(descriptor.get(), kWriteProbeBytes, file);
    if (descriptor.close() != 0)
        throwFileError("close", file, errno);
}

DoctorCheck dataRootCheck(const PluginPaths& paths)
{
    DoctorCheck check{.name = "数据目录可写", .passed = false, .detail = {}};
    try {
        paths.createBaseDirectories();
        const fs::path probe = paths.configDirectory() / kWriteProbeName;
        writeProbe(probe);
        std::error_code ignored;
        fs::remove(probe, ignored);
        check.passed = true;
        check.detail = paths.root().string();
    } catch (...) {
        check.detail = describe(std::current_exception());
    }
    return check;
}

std::shared_ptr<PluginRuntimeManager> makeRuntimeManager(const std::shared_ptr<const BuiltinCatalog>& builtins,
                                                         const std::shared_ptr<LoggingCenter>& logging)
{
    return std::make_shared<PluginRuntimeManager>(std::vector<std::shared_ptr<PluginRuntimeDriver>>{
        std::make_shared<BuiltinRuntimeDriver>(builtins),
        std::make_shared<UISchemaRuntimeDriver>(),
        std::make_shared<DynamicLibraryRuntimeDriver>(),
        std::make_shared<XPCServiceRuntimeDriver>(logging),
    });
}

DoctorCheck registryCheck(const PluginRegistry& registry)
{
    return {.name = "插件注册表", .passed = true, .detail = "已安装 " + std::to_string(registry.installedCount()) + " 个插件"};
}

DoctorCheck builtinsCheck(const BuiltinCatalog& builtins)
{
    std::string ids;
    for (const BuiltinPluginDescriptor& descriptor : builtins.allDescriptors()) {
        if (!ids.empty())
            ids += ", ";
        ids += descriptor.manifest.id;
    }
    return {.name = "内置插件", .passed = !builtins.descriptors().empty(), .detail = std::move(ids)};
}

DoctorCheck runtimeCheck(const HostEnvironment& host)
{
    return {.name = "运行时",
            .passed = true,
            .detail = "宿主编译版本 " + host.tessraVersion + "，macOS " + host.macOSVersionString() + "，"
                + host.architecture};
}

bool repositoryIsReachable(const RepositoryConfig& repository)
{
    if (repository.kind == RepositoryKind::http)
        return !repository.location.empty() && URLReference::parse(repository.location).has_value();
    std::error_code ignored;
    return fs::exists(RepositoryLocation::folder(repository) / "catalog.json", ignored);
}

DoctorCheck repositoryCheck(const RepositoryConfig& repository)
{
    return {.name = "仓库 " + repository.id, .passed = repositoryIsReachable(repository), .detail = repository.location};
}

/// Listed when the build pins no official catalog key, so the default repository's catalog
/// (and the packages it names) is taken as it comes.
DoctorCheck unsignedCatalogCheck(const RepositoryConfig& repository)
{
    return {.name = "仓库 " + repository.id + " 目录签名",
            .passed = false,
            .detail = "构建时未配置官方目录公钥，默认仓库的目录不经签名校验"};
}

} // namespace

TessraServices::TessraServices(PluginPaths paths, HostEnvironment host, BuiltinCatalog builtins,
                               std::vector<RepositoryConfig> repositoryDefaults, CatalogKeyring catalogKeys)
    : m_host(std::move(host)),
      m_paths(std::move(paths)),
      m_builtins(std::make_shared<const BuiltinCatalog>(std::move(builtins))),
      m_logging(std::make_shared<LoggingCenter>(m_paths)),
      m_permissions(std::make_shared<PermissionManager>(m_paths)),
      m_registry(std::make_shared<PluginRegistry>(m_paths)),
      m_runtime(makeRuntimeManager(m_builtins, m_logging)),
      m_installer(std::make_shared<PluginInstaller>(m_paths, *m_registry, *m_permissions, *m_runtime, *m_logging,
                                                    *m_builtins, m_host)),
      m_account(std::make_shared<AccountService>(m_paths)),
      m_repositories(std::make_shared<RepositoryService>(m_paths, *m_logging, m_host, std::move(repositoryDefaults),
                                                         m_account.get(), std::move(catalogKeys))),
      m_navigation(std::make_shared<NavigationRegistry>(m_registry, m_builtins)),
      m_dispatcher(CommandDispatcher::create(m_registry, m_builtins, m_permissions, m_paths, m_logging, m_host,
                                            m_runtime))
{
}

TessraServices::~TessraServices() = default;

void TessraServices::bootstrap() noexcept
{
    createBaseDirectoriesIgnoringFailure(m_paths);
    // What a crash in the middle of an install or an uninstall left behind goes
    // first, before anything reads the plug-in folders.
    // Both steps read the plug-in folders from one listing.
    const PluginFolderListing plugins = m_installer->recoverInterruptedChanges();
    StartupCleanup::removeLeftovers(m_paths, plugins);
    m_installer->registerInstalledLocalizations();
    m_installer->registerBuiltins();
    activateEnabledPlugins();
}

void TessraServices::activateEnabledPlugins() noexcept
{
    std::vector<PluginInstallation> snapshot;
    try {
        snapshot = m_registry->all();
    } catch (const std::exception&) {
        return;
    }
    for (const PluginInstallation& installation : snapshot) {
        if (!installation.enabled || m_runtime->isActive(installation.id()))
            continue;
        try {
            m_runtime->activate(installation, m_paths, m_host);
        } catch (...) {
            recordStartupFailure(installation.id(), describe(std::current_exception()));
        }
    }
}

void TessraServices::recordStartupFailure(const std::string& pluginID, const std::string& description) noexcept
{
    try {
        // Saved without a change notification, like the built-ins' registration;
        // `enabled` stays as the user left it, so the next start tries again.
        m_registry->mutate(pluginID, false, [&](PluginInstallation& record) { record.lastError = description; });
    } catch (const std::exception&) {
    }
    m_logging->log(LogLevel::error, "启动加载失败：" + description, pluginID);
}

PluginInstallation TessraServices::installFromRepository(const std::string& pluginID,
                                                         const std::optional<std::string>& version,
                                                         UpdateChannel channel, bool confirmPermissions,
                                                         const InstallProgressHandler& progress,
                                                         const std::optional<std::string>& confirmedName)
{
    const ResolvedPlugin resolved = m_repositories->resolve(pluginID, version, channel);
    return installResolved(resolved, confirmedName, [&](const PreparedPackage& package) {
        return m_installer->install(package, confirmPermissions, progress);
    });
}

PluginInstallation TessraServices::updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                                        const InstallProgressHandler& progress)
{
    const std::optional<PluginInstallation> record = m_registry->plugin(pluginID);
    if (!record)
        throw TessraError::notInstalled(pluginID);
    const ResolvedPlugin resolved = m_repositories->resolve(pluginID, std::nullopt, record->updateChannel);
    // Nothing newer: said before anything is downloaded, and not as a failure.
    const auto current = SemVer::parse(record->activeVersion);
    const auto offered = SemVer::parse(resolved.version.manifest.version);
    if (current && offered && !(*current < *offered))
        throw PluginUpToDate(pluginID, record->activeVersion, resolved.version.manifest.version);
    return installResolved(resolved, std::nullopt, [&](const PreparedPackage& package) {
        return m_installer->update(package, confirmPermissions, progress);
    });
}

PluginInstallation TessraServices::installResolved(
    const ResolvedPlugin& resolved, const std::optional<std::string>& confirmedName,
    const std::function<PluginInstallation(const PreparedPackage&)>& apply)
{
    const DownloadedPackage downloaded(m_repositories->download(resolved), m_paths.downloadsDirectory());
    return apply(PreparedPackage{.manifest = resolved.version.manifest,
                                 .packageURL = downloaded.file(),
                                 .expectedSHA256 = resolved.version.sha256,
                                 .source = PluginSource::repository(resolved.repository.id),
                                 .trust = resolved.repository.trust,
                                 .confirmedName = confirmedName});
}

std::vector<PluginUpdate> TessraServices::checkForUpdates()
{
    try {
        return m_repositories->checkUpdates(m_registry->all());
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<DoctorCheck> TessraServices::doctor() const
{
    std::vector<DoctorCheck> checks;
    checks.push_back(dataRootCheck(m_paths));
    checks.push_back(registryCheck(*m_registry));
    checks.push_back(builtinsCheck(*m_builtins));
    checks.push_back(runtimeCheck(m_host));
    for (const RepositoryConfig& repository : m_repositories->repositories()) {
        if (!repository.enabled)
            continue;
        checks.push_back(repositoryCheck(repository));
        if (repository.id == CatalogKeyring::officialRepositoryID && m_repositories->keyring().readsUnsigned(repository))
            checks.push_back(unsignedCatalogCheck(repository));
    }
    return checks;
}

} // namespace tessra
