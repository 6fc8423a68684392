#pragma once

#include "Tessra/Model/AppModelServices.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessra::test {

/// What the tests learn of, and do to, the calls that reach the services: each call's
/// name and thread, gates that hold a call until the test opens them, and errors a
/// call throws instead of doing its work. Any thread.
class ServiceProbe final {
public:
    struct Call {
        std::string name;
        std::thread::id thread;
        /// What the call is about, where it names one thing (an icon's plug-in id).
        std::string subject;
    };

    /// Holds every later call of `name` until `open(name)`. A `name` of the form
    /// "call/subject" (say "iconData/cn.example.notes") gates, fails and awaits only the
    /// calls about that subject.
    void close(const std::string& name);
    void open(const std::string& name);
    /// Opens every gate; the tests' tear-down calls it so no worker stays held.
    void openAll();
    /// Waits until a call of `name` is held at its gate.
    [[nodiscard]] bool awaitHeld(const std::string& name);

    /// Makes every later call of `name` throw `error`.
    void fail(const std::string& name, std::exception_ptr error);
    void heal(const std::string& name);

    [[nodiscard]] std::vector<Call> calls() const;
    /// The progress messages the services reported, in order.
    [[nodiscard]] std::vector<std::string> reports() const;
    void report(const std::string& message);
    [[nodiscard]] int count(const std::string& name) const;

    /// Records the call, waits at a closed gate, then throws a set error.
    void enter(const std::string& name, const std::string& subject = {});
    /// The subjects of the calls of `name`, in order.
    [[nodiscard]] std::vector<std::string> subjects(const std::string& name) const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
    std::vector<std::string> m_reports;
    std::map<std::string, bool> m_closed;
    std::map<std::string, int> m_held;
    std::map<std::string, std::exception_ptr> m_failures;
};

/// Services that pass every call on to `inner` after showing it to the probe.
class RecordingServices final : public AppModelServices {
public:
    RecordingServices(std::unique_ptr<AppModelServices> inner, std::shared_ptr<ServiceProbe> probe)
        : m_inner(std::move(inner)), m_probe(std::move(probe))
    {
    }

    [[nodiscard]] const PluginPaths& paths() const override { return m_inner->paths(); }
    [[nodiscard]] TessraServices* container() noexcept override { return m_inner->container(); }

    [[nodiscard]] std::optional<RepositoryConfig> repository(std::string_view id) override;
    void addRepository(const RepositoryConfig& repository) override;
    void removeRepository(std::string_view id) override;
    [[nodiscard]] std::vector<PluginInstallation> installedPlugins() override;
    [[nodiscard]] std::vector<NavigationEntry> navigationEntries() override;
    [[nodiscard]] std::optional<AccountUser> currentUser() override;
    void refreshAll() override;
    [[nodiscard]] std::vector<CatalogPluginSource> allPlugins() override;
    /// Recorded as "allPlugins", the call it stands for.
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

private:
    /// Shows each report to the probe before passing it on.
    [[nodiscard]] InstallProgressHandler reporting(const InstallProgressHandler& progress) const;

    const std::unique_ptr<AppModelServices> m_inner;
    const std::shared_ptr<ServiceProbe> m_probe;
};

} // namespace tessra::test
