#pragma once

#include "TessraCore/Account/AccountProfile.h"
#include "TessraCore/Account/AccountUser.h"
#include "TessraCore/Account/AuthResult.h"
#include "TessraCore/Account/DeviceCodeChallenge.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/InstallProgress.h"
#include "TessraCore/Host/NavigationEntry.h"
#include "TessraCore/Host/PluginInstallation.h"
#include "TessraCore/Package/PluginPermissionDeclaration.h"
#include "TessraCore/Package/UpdateChannel.h"
#include "TessraCore/Package/UpdatePolicy.h"
#include "TessraCore/Repository/CatalogListing.h"
#include "TessraCore/Repository/CatalogPluginSource.h"
#include "TessraCore/Repository/PluginUpdate.h"
#include "TessraCore/Repository/RepositoryConfig.h"
#include "TessraCore/Update/AppReleaseInfo.h"
#include "TessraCore/Update/AppUpdateOutcome.h"

#include <filesystem>
#include <functional>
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
    /// Reads the repository list again when its file changed, drops the catalogues held in
    /// memory and fetches every enabled repository anew; throws after all that when the
    /// changed file does not decode (the list read before stays).
    virtual void refreshAll() = 0;
    [[nodiscard]] virtual std::vector<CatalogPluginSource> allPlugins() = 0;
    /// `allPlugins` with the enabled repositories that failed; by default none fail.
    [[nodiscard]] virtual CatalogListing catalogListing();
    [[nodiscard]] virtual std::vector<PluginUpdate> checkForUpdates() = 0;
    [[nodiscard]] virtual std::optional<std::string> iconData(const CatalogPlugin& plugin,
                                                              const RepositoryConfig& repository) = 0;
    /// The capabilities the version that an install would choose declares.
    [[nodiscard]] virtual std::vector<PluginPermissionDeclaration>
    resolvedPermissions(const std::string& pluginID, const std::optional<std::string>& version, UpdateChannel channel) = 0;

    // Plug-in operations; `progress` is called on the calling thread.
    /// `confirmedName` is the name the user confirmed the install under: a package whose
    /// manifest gives another is refused.
    virtual PluginInstallation installFromRepository(const std::string& pluginID,
                                                     const std::optional<std::string>& version, UpdateChannel channel,
                                                     bool confirmPermissions, const InstallProgressHandler& progress,
                                                     const std::optional<std::string>& confirmedName) = 0;
    virtual PluginInstallation updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                                    const InstallProgressHandler& progress) = 0;
    virtual void enable(const std::string& pluginID) = 0;
    virtual void disable(const std::string& pluginID) = 0;
    virtual PluginInstallation rollback(const std::string& pluginID) = 0;
    virtual void uninstall(const std::string& pluginID, bool purgeData) = 0;
    /// Stores the policy in the plug-in's record and announces the registry change.
    virtual void setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy) = 0;

    // Account: the account client's calls. A stand-in that does not answer them has no
    // account service: it is signed out and every request fails.
    [[nodiscard]] virtual bool isSignedIn();
    [[nodiscard]] virtual DeviceCodeChallenge startDeviceCode(const std::string& clientName);
    /// On success the session is already stored. Throws `DeviceLoginError` for a refused
    /// poll and `TessraError::cancelled()` when a sign-out came while it ran.
    [[nodiscard]] virtual AuthResult pollDeviceToken(const std::string& deviceCode);
    [[nodiscard]] virtual AccountProfile loadProfile();
    virtual void signOut() noexcept {}

    // The program's own update: the update client's calls. A stand-in that does not
    // answer them has no release service: every call fails.
    using UpdateProgress = std::function<void(double fraction)>;
    [[nodiscard]] virtual std::optional<AppReleaseInfo> checkForAppUpdate(const std::string& channel);
    [[nodiscard]] virtual bool isAppUpdateCompatible(const AppReleaseInfo& release);
    /// `progress` is called on the downloading thread.
    [[nodiscard]] virtual std::filesystem::path downloadAppUpdate(const AppReleaseInfo& release,
                                                                  const UpdateProgress& progress);
    [[nodiscard]] virtual AppUpdateOutcome installAppUpdate(const std::filesystem::path& dmgURL,
                                                            const AppReleaseInfo& release);
};

} // namespace tessra
