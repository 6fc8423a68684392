#pragma once

#include "Tessra/Model/AppModelServices.h"

#include <functional>
#include <memory>
#include <mutex>

namespace tessra {

class AppUpdateService;

/// The application model's services over the program's own container.
class ContainerServices final : public AppModelServices {
public:
    /// Makes the program's update client for the container's data root.
    using UpdaterFactory = std::function<std::unique_ptr<AppUpdateService>(const PluginPaths& paths)>;

    /// Takes a container that was already started. The update client is made on its
    /// first use, by `makeUpdater` when given, else with the build's signing team and the
    /// base address of the process environment and the main bundle.
    explicit ContainerServices(std::unique_ptr<TessraServices> container, UpdaterFactory makeUpdater = {});
    ~ContainerServices() override;

    /// The program's start: the data root from the process environment, this host in
    /// developer mode, the built-in catalogue, a container whose repository list
    /// starts as `defaultRepository` alone when it has none, and its start-up load,
    /// which activates the plug-ins. Main thread: plug-in libraries may rely on it.
    [[nodiscard]] static std::unique_ptr<AppModelServices> start(const RepositoryConfig& defaultRepository);
    /// The same start with an update client of `makeUpdater`'s making.
    [[nodiscard]] static std::unique_ptr<AppModelServices> startWithUpdater(const RepositoryConfig& defaultRepository,
                                                                            UpdaterFactory makeUpdater);

    [[nodiscard]] const PluginPaths& paths() const override;
    [[nodiscard]] TessraServices* container() noexcept override { return m_container.get(); }

    [[nodiscard]] std::optional<RepositoryConfig> repository(std::string_view id) override;
    void addRepository(const RepositoryConfig& repository) override;
    void removeRepository(std::string_view id) override;

    [[nodiscard]] std::vector<PluginInstallation> installedPlugins() override;
    [[nodiscard]] std::vector<NavigationEntry> navigationEntries() override;
    [[nodiscard]] std::optional<AccountUser> currentUser() override;

    void refreshAll() override;
    [[nodiscard]] std::vector<CatalogPluginSource> allPlugins() override;
    [[nodiscard]] CatalogListing catalogListing() override;
    [[nodiscard]] std::vector<PluginUpdate> checkForUpdates() override;
    [[nodiscard]] std::optional<std::string> iconData(const CatalogPlugin& plugin,
                                                      const RepositoryConfig& repository) override;
    [[nodiscard]] std::vector<PluginPermissionDeclaration>
    resolvedPermissions(const std::string& pluginID, const std::optional<std::string>& version,
                        UpdateChannel channel) override;

    PluginInstallation installFromRepository(const std::string& pluginID, const std::optional<std::string>& version,
                                             UpdateChannel channel, bool confirmPermissions,
                                             const InstallProgressHandler& progress,
                                             const std::optional<std::string>& confirmedName) override;
    PluginInstallation updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                            const InstallProgressHandler& progress) override;
    void enable(const std::string& pluginID) override;
    void disable(const std::string& pluginID) override;
    PluginInstallation rollback(const std::string& pluginID) override;
    void uninstall(const std::string& pluginID, bool purgeData) override;
    void setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy) override;

    [[nodiscard]] bool isSignedIn() override;
    [[nodiscard]] DeviceCodeChallenge startDeviceCode(const std::string& clientName) override;
    [[nodiscard]] AuthResult pollDeviceToken(const std::string& deviceCode) override;
    [[nodiscard]] AccountProfile loadProfile() override;
    void signOut() noexcept override;

    [[nodiscard]] std::optional<AppReleaseInfo> checkForAppUpdate(const std::string& channel) override;
    [[nodiscard]] bool isAppUpdateCompatible(const AppReleaseInfo& release) override;
    [[nodiscard]] std::filesystem::path downloadAppUpdate(const AppReleaseInfo& release,
                                                          const UpdateProgress& progress) override;
    [[nodiscard]] AppUpdateOutcome installAppUpdate(const std::filesystem::path& dmgURL,
                                                    const AppReleaseInfo& release) override;

private:
    /// The update client, made on first use from any thread.
    [[nodiscard]] const AppUpdateService& updater();

    const std::unique_ptr<TessraServices> m_container;
    const UpdaterFactory m_makeUpdater;
    std::once_flag m_updaterMade;
    std::unique_ptr<AppUpdateService> m_updater;
};

} // namespace tessra
