#pragma once

#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/DoctorCheck.h"
#include "TessraCore/Host/InstallProgress.h"
#include "TessraCore/Host/PluginInstallation.h"
#include "TessraCore/Package/UpdateChannel.h"
#include "TessraCore/Repository/CatalogKeyring.h"
#include "TessraCore/Repository/PluginUpdate.h"
#include "TessraCore/Repository/RepositoryConfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

class AccountService;
class BuiltinCatalog;
class CommandDispatcher;
class LoggingCenter;
class NavigationRegistry;
class PermissionManager;
class PluginInstaller;
class PluginRegistry;
class PluginRuntimeManager;
class RepositoryService;
struct PreparedPackage;
struct ResolvedPlugin;

/// The composition root of the plug-in platform: builds every service once, in a fixed
/// order, wires them together, loads the installed plug-ins at start-up, and offers the
/// operations that span several services. Every member is fixed at construction; the
/// container adds no lock of its own (each service guards itself).
class TessraServices final {
public:
    /// Builds the services; neither throws nor activates anything. Main thread.
    /// `repositoryDefaults` seeds a missing or damaged repository list; `catalogKeys`
    /// verify the repositories' catalogs (the build's by default; tests pass their own).
    TessraServices(PluginPaths paths, HostEnvironment host, BuiltinCatalog builtins,
                   std::vector<RepositoryConfig> repositoryDefaults, CatalogKeyring catalogKeys = CatalogKeyring());
    ~TessraServices();
    TessraServices(const TessraServices&) = delete;
    TessraServices& operator=(const TessraServices&) = delete;

    [[nodiscard]] const HostEnvironment& host() const noexcept { return m_host; }
    [[nodiscard]] const PluginPaths& paths() const noexcept { return m_paths; }
    [[nodiscard]] const BuiltinCatalog& builtins() const noexcept { return *m_builtins; }
    [[nodiscard]] LoggingCenter& logging() const noexcept { return *m_logging; }
    [[nodiscard]] PermissionManager& permissions() const noexcept { return *m_permissions; }
    [[nodiscard]] PluginRegistry& registry() const noexcept { return *m_registry; }
    [[nodiscard]] PluginRuntimeManager& runtime() const noexcept { return *m_runtime; }
    [[nodiscard]] PluginInstaller& installer() const noexcept { return *m_installer; }
    [[nodiscard]] RepositoryService& repositories() const noexcept { return *m_repositories; }
    [[nodiscard]] AccountService& account() const noexcept { return *m_account; }
    [[nodiscard]] NavigationRegistry& navigation() const noexcept { return *m_navigation; }
    [[nodiscard]] CommandDispatcher& dispatcher() const noexcept { return *m_dispatcher; }

    /// The start-up load: the data-root folders, what an interrupted install or
    /// uninstall left behind (the folders of an uninstall put back while the record
    /// stands, else deleted; aside copies of version folders; staging folders, package
    /// downloads and temporary files of replacing writes), the installed
    /// plug-ins' texts, the built-ins registered and loaded, then every enabled plug-in
    /// loaded, each failure kept as its record's last error. Never throws. Once, right
    /// after construction, on the main thread.
    void bootstrap() noexcept;

    /// Resolves the plug-in in the repositories (`version` exact, else the newest on
    /// `channel`), downloads its package and installs it; with `confirmPermissions` the
    /// user has approved its medium- and high-risk capabilities. The downloaded file is
    /// removed whether the install succeeds or not. With `confirmedName`, a package whose
    /// manifest gives the plug-in another name is refused. Throws the errors of resolution,
    /// download and the installer unchanged. Blocks on the network and the installer:
    /// not on the main thread; `progress` is called on the calling thread.
    PluginInstallation installFromRepository(const std::string& pluginID, const std::optional<std::string>& version,
                                             UpdateChannel channel, bool confirmPermissions,
                                             const InstallProgressHandler& progress = {},
                                             const std::optional<std::string>& confirmedName = std::nullopt);

    /// Updates an installed plug-in to the newest version on its update channel, as
    /// `installFromRepository` installs. Throws `notInstalled` for a plug-in without a
    /// record before any network access, and `PluginUpToDate` before any download when
    /// the version found is not newer than the active one.
    PluginInstallation updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                            const InstallProgressHandler& progress = {});

    /// The updates the repositories offer for the installed plug-ins; never throws.
    /// Blocks on the network: not on the main thread.
    [[nodiscard]] std::vector<PluginUpdate> checkForUpdates();

    /// A self-diagnosis of the data root, the registry, the built-ins, the host and the
    /// enabled repositories. Failures are reported in the checks, never thrown; no check
    /// touches the network.
    [[nodiscard]] std::vector<DoctorCheck> doctor() const;

private:
    /// Activates every enabled plug-in not active yet; a failure is kept as the
    /// record's last error and logged, and the next plug-in is loaded all the same.
    void activateEnabledPlugins() noexcept;
    void recordStartupFailure(const std::string& pluginID, const std::string& description) noexcept;
    /// Downloads the resolved version and hands it to `apply` (install or update), then
    /// removes the downloaded file, whatever `apply` did.
    PluginInstallation installResolved(
        const ResolvedPlugin& resolved, const std::optional<std::string>& confirmedName,
        const std::function<PluginInstallation(const PreparedPackage&)>& apply);

    // In construction order; the account client comes before the repository service,
    // which takes it.
    const HostEnvironment m_host;
    const PluginPaths m_paths;
    const std::shared_ptr<const BuiltinCatalog> m_builtins;
    const std::shared_ptr<LoggingCenter> m_logging;
    const std::shared_ptr<PermissionManager> m_permissions;
    const std::shared_ptr<PluginRegistry> m_registry;
    const std::shared_ptr<PluginRuntimeManager> m_runtime;
    const std::shared_ptr<PluginInstaller> m_installer;
    const std::shared_ptr<AccountService> m_account;
    const std::shared_ptr<RepositoryService> m_repositories;
    const std::shared_ptr<NavigationRegistry> m_navigation;
    const std::shared_ptr<CommandDispatcher> m_dispatcher;
};

} // namespace tessra
