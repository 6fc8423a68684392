/*
 * Wraps another AppModelServices and hands calls through unchanged, so a test can run the model on
 * the program's services and still see when a device-token poll is over. The one method that does
 * more is pollDeviceToken(): a local object there notices the call ending and queues an increment
 * of a shared counter on the main queue. Tests read the counter on the main thread, mostly as a
 * condition to wait for before they check that a late result changed nothing. The counter is kept
 * apart from the wrapper, because queued increments may run after the wrapper is gone.
 */
#pragma once

#include "Tessra/Model/AppModelServices.h"
#include "TessraCore/Foundation/MainQueue.h"

#include <memory>

namespace tessra::test {

/// Services that pass every call on to the program's own, counting the account polls
/// whose result the model has been handed on the main thread (returned or thrown), so a
/// test knows a dropped result was dropped.
class CountingServices final : public AppModelServices {
public:
    // Takes ownership. `inner` must not be null: the methods dereference it without a check.
    explicit CountingServices(std::unique_ptr<AppModelServices> inner) : m_inner(std::move(inner)) {}

    /// Main thread: polls whose result the model has received by now.
    [[nodiscard]] int pollsDelivered() const noexcept { return *m_pollsDelivered; }
    // Calls made through this reference bypass the wrapper, so a poll made here is not counted.
    // The reference is valid as long as the wrapper lives.
    [[nodiscard]] AppModelServices& inner() const noexcept { return *m_inner; }

    // The plain forwards below add no locking, thread change or error handling: they run on the
    // caller's thread and, where not noexcept, let exceptions through.
    [[nodiscard]] const PluginPaths& paths() const override { return m_inner->paths(); }
    [[nodiscard]] TessraServices* container() noexcept override { return m_inner->container(); }
    [[nodiscard]] std::optional<RepositoryConfig> repository(std::string_view id) override { return m_inner->repository(id); }
    void addRepository(const RepositoryConfig& repository) override { m_inner->addRepository(repository); }
    void removeRepository(std::string_view id) override { m_inner->removeRepository(id); }
    [[nodiscard]] std::vector<PluginInstallation> installedPlugins() override { return m_inner->installedPlugins(); }
    [[nodiscard]] std::vector<NavigationEntry> navigationEntries() override { return m_inner->navigationEntries(); }
    [[nodiscard]] std::optional<AccountUser> currentUser() override { return m_inner->currentUser(); }
    void refreshAll() override { m_inner->refreshAll(); }
    [[nodiscard]] std::vector<CatalogPluginSource> allPlugins() override { return m_inner->allPlugins(); }
    [[nodiscard]] std::vector<PluginUpdate> checkForUpdates() override { return m_inner->checkForUpdates(); }
    [[nodiscard]] std::optional<std::string> iconData(const CatalogPlugin& plugin, const RepositoryConfig& repository) override
    {
        return m_inner->iconData(plugin, repository);
    }
    [[nodiscard]] std::vector<PluginPermissionDeclaration>
    resolvedPermissions(const std::string& pluginID, const std::optional<std::string>& version, UpdateChannel channel) override
    {
        return m_inner->resolvedPermissions(pluginID, version, channel);
    }
    PluginInstallation installFromRepository(const std::string& pluginID, const std::optional<std::string>& version,
                                             UpdateChannel channel, bool confirmPermissions,
                                             const InstallProgressHandler& progress,
                                             const std::optional<std::string>& confirmedName) override
    {
        return m_inner->installFromRepository(pluginID, version, channel, confirmPermissions, progress, confirmedName);
    }
    PluginInstallation updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                            const InstallProgressHandler& progress) override
    {
        return m_inner->updateFromRepository(pluginID, confirmPermissions, progress);
    }
    void enable(const std::string& pluginID) override { m_inner->enable(pluginID); }
    void disable(const std::string& pluginID) override { m_inner->disable(pluginID); }
    PluginInstallation rollback(const std::string& pluginID) override { return m_inner->rollback(pluginID); }
    void uninstall(const std::string& pluginID, bool purgeData) override { m_inner->uninstall(pluginID, purgeData); }
    void setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy) override { m_inner->setUpdatePolicy(pluginID, policy); }

    [[nodiscard]] bool isSignedIn() override { return m_inner->isSignedIn(); }
    [[nodiscard]] DeviceCodeChallenge startDeviceCode(const std::string& clientName) override
    {
        return m_inner->startDeviceCode(clientName);
    }
    [[nodiscard]] AuthResult pollDeviceToken(const std::string& deviceCode) override
    {
        // The model's continuation is posted right after this returns; a post made from
        // the main queue then runs after it.
        struct Ended {
            // A share of the counter rather than a pointer to the wrapper, since the queued tasks
            // can outlive both this object and the wrapper.
            std::shared_ptr<int> count;
            // Runs on a normal return and while an exception unwinds, after the inner call has
            // finished, so a refused poll counts like an approved one.
            ~Ended()
            {
                // The outer task is queued before this function has returned, so an increment made
                // there would come ahead of the model's continuation. It therefore queues a second
                // task, and that one counts. Both lambdas copy `count`, since `ended` is destroyed
                // by then.
                MainQueue::current()->post([count = count] { MainQueue::current()->post([count] { ++*count; }); });
            }
        } ended{m_pollsDelivered};
        // `ended` must be constructed before this call, or a throw here would go uncounted.
        return m_inner->pollDeviceToken(deviceCode);
    }
    [[nodiscard]] AccountProfile loadProfile() override { return m_inner->loadProfile(); }
    void signOut() noexcept override { m_inner->signOut(); }

    [[nodiscard]] std::optional<AppReleaseInfo> checkForAppUpdate(const std::string& channel) override
    {
        return m_inner->checkForAppUpdate(channel);
    }
    [[nodiscard]] bool isAppUpdateCompatible(const AppReleaseInfo& release) override
    {
        return m_inner->isAppUpdateCompatible(release);
    }
    [[nodiscard]] std::filesystem::path downloadAppUpdate(const AppReleaseInfo& release, const UpdateProgress& progress) override
    {
        return m_inner->downloadAppUpdate(release, progress);
    }
    [[nodiscard]] AppUpdateOutcome installAppUpdate(const std::filesystem::path& dmgURL, const AppReleaseInfo& release) override
    {
        return m_inner->installAppUpdate(dmgURL, release);
    }

private:
    const std::unique_ptr<AppModelServices> m_inner;
    // The pointer is fixed but the number changes. A plain int is enough because the increments
    // run as main-queue tasks and pollsDelivered() is read on the main thread. A new wrapper
    // starts from 0, which lets a test on fresh services wait for exactly 1.
    const std::shared_ptr<int> m_pollsDelivered = std::make_shared<int>(0);
};

} // namespace tessra::test
