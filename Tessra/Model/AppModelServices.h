#pragma once

#include "TessraCore/Account/AccountUser.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/InstallProgress.h"
#include "TessraCore/Host/NavigationEntry.h"
#include "TessraCore/Host/PluginInstallation.h"
#include "TessraCore/Package/PluginPermissionDeclaration.h"
#include "TessraCore/Package/UpdateChannel.h"
#include "TessraCore/Package/UpdatePolicy.h"
#include "TessraCore/Repository/CatalogPluginSource.h"
#include "TessraCore/Repository/PluginUpdate.h"
#include "TessraCore/Repository/RepositoryConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class TessraServices;

/// What the application model asks of the plug-in platform, and nothing more, so tests
/// can stand in for it. Calls block; the model makes the start-up reads on the main
/// thread and every later call on a worker. Implementations guard their own state.
class AppModelServices {
public:
    AppModelServices() = default;
    virtual ~AppModelServices();
    AppModelServices(const AppModelServices&) = delete;
    AppModelServices& operator=(const AppModelServices&) = delete;

    [[nodiscard]] virtual const PluginPaths& paths() const = 0;
    /// The container behind these services, for pages that reach it directly; null
    /// when there is none (a stand-in).
    [[nodiscard]] virtual TessraServices* container() noexcept = 0;

    // Repository list
    [[nodiscard]] virtual std::optional<RepositoryConfig> repository(std::string_view id) = 0;
    virtual void addRepository(const RepositoryConfig& repository) = 0;
    virtual void removeRepository(std::string_view id) = 0;

    // What the pages list
    [[nodiscard]] virtual std::vector<PluginInstallation> installedPlugins() = 0;
    [[nodiscard]] virtual std::vector<NavigationEntry> navigationEntries() = 0;
    [[nodiscard]] virtual std::optional<AccountUser> currentUser() = 0;

    // Catalogue
    /// Drops the catalogues held in memory and fetches every enabled repository anew.
    virtual void refreshAll() = 0;
    [[nodiscard]] virtual std::vector<CatalogPluginSource> allPlugins() = 0;
    [[nodiscard]] virtual std::vector<PluginUpdate> checkForUpdates() = 0;
    [[nodiscard]] virtual std::optional<std::string> iconData(const CatalogPlugin& plugin,
                                                              const RepositoryConfig& repository) = 0;
    /// The capabilities the version that an install would choose declares.
    [[nodiscard]] virtual std::vector<PluginPermissionDeclaration>
    resolvedPermissions(const std::string& pluginID, const std::optional<std::string>& version, UpdateChannel channel) = 0;

    // Plug-in operations; `progress` is called on the calling thread.
    virtual PluginInstallation installFromRepository(const std::string& pluginID,
                                                     const std::optional<std::string>& version, UpdateChannel channel,
                                                     bool confirmPermissions, const InstallProgressHandler& progress) = 0;
    virtual PluginInstallation updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                                    const InstallProgressHandler& progress) = 0;
    virtual void enable(const std::string& pluginID) = 0;
    virtual void disable(const std::string& pluginID) = 0;
    virtual PluginInstallation rollback(const std::string& pluginID) = 0;
    virtual void uninstall(const std::string& pluginID, bool purgeData) = 0;
    /// Stores the policy in the plug-in's record and announces the registry change.
    virtual void setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy) = 0;
};

} // namespace tessra
