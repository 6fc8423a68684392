#include "Tessra/Model/ContainerServices.h"

#include "Platform/System/ProcessEnvironment.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Account/AccountService.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/NavigationRegistry.h"
#include "TessraCore/Host/PluginInstaller.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Host/TessraServices.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Repository/RepositoryService.h"
#include "TessraCore/Update/AppUpdateService.h"

#include <utility>

namespace tessra {

namespace {

TessraError noAccountService()
{
    return TessraError::operationFailed("账号服务不可用");
}

TessraError noReleaseService()
{
    return TessraError::operationFailed("更新服务不可用");
}

} // namespace

AppModelServices::~AppModelServices() = default;

bool AppModelServices::isSignedIn()
{
    return false;
}

DeviceCodeChallenge AppModelServices::startDeviceCode(const std::string&)
{
    throw noAccountService();
}

AuthResult AppModelServices::pollDeviceToken(const std::string&)
{
    throw noAccountService();
}

AccountProfile AppModelServices::loadProfile()
{
    throw noAccountService();
}

CatalogListing AppModelServices::catalogListing()
{
    return {allPlugins(), {}};
}

std::optional<AppReleaseInfo> AppModelServices::checkForAppUpdate(const std::string&)
{
    throw noReleaseService();
}

bool AppModelServices::isAppUpdateCompatible(const AppReleaseInfo&)
{
    return false;
}

std::filesystem::path AppModelServices::downloadAppUpdate(const AppReleaseInfo&, const UpdateProgress&)
{
    throw noReleaseService();
}

AppUpdateOutcome AppModelServices::installAppUpdate(const std::filesystem::path&, const AppReleaseInfo&)
{
    throw noReleaseService();
}

ContainerServices::ContainerServices(std::unique_ptr<TessraServices> container, UpdaterFactory makeUpdater)
    : m_container(std::move(container))
    , m_makeUpdater(std::move(makeUpdater))
{
}

ContainerServices::~ContainerServices() = default;

std::unique_ptr<AppModelServices> ContainerServices::start(const RepositoryConfig& defaultRepository)
{
    return startWithUpdater(defaultRepository, {});
}

std::unique_ptr<AppModelServices> ContainerServices::startWithUpdater(const RepositoryConfig& defaultRepository,
                                                                      UpdaterFactory makeUpdater)
{
    PluginPaths paths = PluginPaths::defaultPaths(processEnvironment());
    HostEnvironment host = HostEnvironment::current(std::string(TessraBuildInfo::version), true);
    BuiltinCatalog builtins = TessraBuiltins::makeCatalog();
    auto container = std::make_unique<TessraServices>(std::move(paths), std::move(host), std::move(builtins),
                                                      std::vector<RepositoryConfig>{defaultRepository});
    container->bootstrap();
    return std::make_unique<ContainerServices>(std::move(container), std::move(makeUpdater));
}

const PluginPaths& ContainerServices::paths() const
{
    return m_container->paths();
}

std::optional<RepositoryConfig> ContainerServices::repository(std::string_view id)
{
    return m_container->repositories().repository(id);
}

void ContainerServices::addRepository(const RepositoryConfig& repository)
{
    m_container->repositories().addRepository(repository);
}

void ContainerServices::removeRepository(std::string_view id)
{
    m_container->repositories().removeRepository(id);
}

std::vector<PluginInstallation> ContainerServices::installedPlugins()
{
    return m_container->registry().all();
}

std::vector<NavigationEntry> ContainerServices::navigationEntries()
{
    return m_container->navigation().entries();
}

std::optional<AccountUser> ContainerServices::currentUser()
{
    return m_container->account().currentUser();
}

void ContainerServices::refreshAll()
{
    RepositoryService& repositories = m_container->repositories();
    const bool listRead = repositories.reloadRepositories();
    // A repository that fails is named by the listing that follows.
    static_cast<void>(repositories.refreshAll());
    if (!listRead) {
        throw TessraError::operationFailed("仓库配置文件无法解析，继续使用已载入的列表："
                                           + repositories.repositoriesFile().string());
    }
}

std::vector<CatalogPluginSource> ContainerServices::allPlugins()
{
    return m_container->repositories().allPlugins();
}

CatalogListing ContainerServices::catalogListing()
{
    return m_container->repositories().listing();
}

std::vector<PluginUpdate> ContainerServices::checkForUpdates()
{
    return m_container->checkForUpdates();
}

std::optional<std::string> ContainerServices::iconData(const CatalogPlugin& plugin, const RepositoryConfig& repository)
{
    return m_container->repositories().iconData(plugin, repository);
}

std::vector<PluginPermissionDeclaration> ContainerServices::resolvedPermissions(const std::string& pluginID,
                                                                                const std::optional<std::string>& version,
                                                                                UpdateChannel channel)
{
    return m_container->repositories().resolve(pluginID, version, channel).version.manifest.permissions;
}

PluginInstallation ContainerServices::installFromRepository(const std::string& pluginID,
                                                            const std::optional<std::string>& version,
                                                            UpdateChannel channel, bool confirmPermissions,
                                                            const InstallProgressHandler& progress,
                                                            const std::optional<std::string>& confirmedName)
{
    return m_container->installFromRepository(pluginID, version, channel, confirmPermissions, progress, confirmedName);
}

PluginInstallation ContainerServices::updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                                           const InstallProgressHandler& progress)
{
    return m_container->updateFromRepository(pluginID, confirmPermissions, progress);
}

void ContainerServices::enable(const std::string& pluginID)
{
    m_container->installer().enable(pluginID);
}

void ContainerServices::disable(const std::string& pluginID)
{
    m_container->installer().disable(pluginID);
}

PluginInstallation ContainerServices::rollback(const std::string& pluginID)
{
    return m_container->installer().rollback(pluginID);
}

void ContainerServices::uninstall(const std::string& pluginID, bool purgeData)
{
    m_container->installer().uninstall(pluginID, purgeData);
}

void ContainerServices::setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy)
{
    m_container->registry().mutate(pluginID, true, [policy](PluginInstallation& record) { record.updatePolicy = policy; });
}

bool ContainerServices::isSignedIn()
{
    return m_container->account().isSignedIn();
}

DeviceCodeChallenge ContainerServices::startDeviceCode(const std::string& clientName)
{
    return m_container->account().startDeviceCode(clientName);
}

AuthResult ContainerServices::pollDeviceToken(const std::string& deviceCode)
{
    return m_container->account().pollDeviceToken(deviceCode);
}

AccountProfile ContainerServices::loadProfile()
{
    return m_container->account().loadProfile();
}

void ContainerServices::signOut() noexcept
{
    m_container->account().signOut();
}

const AppUpdateService& ContainerServices::updater()
{
    std::call_once(m_updaterMade, [this] {
        m_updater = m_makeUpdater ? m_makeUpdater(paths())
                                  : std::make_unique<AppUpdateService>(paths(), AccountService::defaultBaseURL());
    });
    return *m_updater;
}

std::optional<AppReleaseInfo> ContainerServices::checkForAppUpdate(const std::string& channel)
{
    return updater().checkForUpdate(channel);
}

bool ContainerServices::isAppUpdateCompatible(const AppReleaseInfo& release)
{
    return updater().isCompatible(release);
}

std::filesystem::path ContainerServices::downloadAppUpdate(const AppReleaseInfo& release, const UpdateProgress& progress)
{
    return updater().download(release, progress);
}

AppUpdateOutcome ContainerServices::installAppUpdate(const std::filesystem::path& dmgURL, const AppReleaseInfo& release)
{
    return updater().install(dmgURL, release);
}

} // namespace tessra
