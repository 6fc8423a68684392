#pragma once

#include "Tessra/Model/AppModelServices.h"

#include <memory>

namespace tessra {

/// The application model's services over the program's own container.
class ContainerServices final : public AppModelServices {
public:
    /// Takes a container that was already started.
    explicit ContainerServices(std::unique_ptr<TessraServices> container);
    ~ContainerServices() override;

    /// The program's start: the data root from the process environment, this host in
    /// developer mode, the built-in catalogue, a container whose repository list
    /// starts as `defaultRepository` alone when it has none, and its start-up load,
    /// which activates the plug-ins. Main thread: plug-in libraries may rely on it.
    [[nodiscard]] static std::unique_ptr<AppModelServices> start(const RepositoryConfig& defaultRepository);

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
    [[nodiscard]] std::vector<PluginUpdate> checkForUpdates() override;
    [[nodiscard]] std::optional<std::string> iconData(const CatalogPlugin& plugin,
                                                      const RepositoryConfig& repository) override;
    [[nodiscard]] std::vector<PluginPermissionDeclaration>
    resolvedPermissions(const std::string& pluginID, const std::optional<std::string>& version,
                        UpdateChannel channel) override;

    PluginInstallation installFromRepository(const std::string& pluginID, const std::optional<std::string>& version,
                                             UpdateChannel channel, bool confirmPermissions,
                                             const InstallProgressHandler& progress) override;
    PluginInstallation updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                            const InstallProgressHandler& progress) override;
    void enable(const std::string& pluginID) override;
    void disable(const std::string& pluginID) override;
    PluginInstallation rollback(const std::string& pluginID) override;
    void uninstall(const std::string& pluginID, bool purgeData) override;
    void setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy) override;

private:
    const std::unique_ptr<TessraServices> m_container;
};

} // namespace tessra
