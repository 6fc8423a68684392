/*
 * Stands in for the services behind the model with plain vectors and maps, so that page tests can
 * run without a container. The free functions build records; a seeding callback hands them to
 * FakeServices, and makeFakeModel() runs it before the model receives the services. Most
 * operations pass through enter(), which records the name, throws a failure set with fail(), and
 * gives back the mutex for the operation's own lock. Tests keep a plain pointer to the fake to
 * seed more data, inject failures or read the calls while the model lives.
 */
#pragma once

// Services that keep everything in memory, for page tests that need no container:
// the test seeds what the pages list and sees which operations the model called.

#include "Tessra/Model/AppModelServices.h"
#include "Tessra/Model/TessraAppModel.h"
#include "TessraCore/Foundation/PluginPaths.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessra::test {

/// An installed record of a ui-schema plug-in.
inline PluginInstallation fakeInstallation(const std::string& id, const std::string& name,
                                           const std::string& version = "1.0.0", bool enabled = true,
                                           std::optional<std::string> category = std::nullopt)
{
    PluginInstallation record;
    record.manifest.id = id;
    record.manifest.name = name;
    record.manifest.version = version;
    // Without a category the manifest has none, which lets a test check how a page treats such a
    // plug-in.
    record.manifest.category = std::move(category);
    record.manifest.runtime.type = PluginRuntimeType::uiSchema;
    record.enabled = enabled;
    // The manifest, the active version and the list of installed versions agree: "1.0.0" gives an
    // active "1.0.0" and a list with that one version.
    record.activeVersion = version;
    record.installedVersions = {version};
    return record;
}

/// A sidebar entry of a plug-in.
inline NavigationEntry fakeNavigationEntry(const std::string& pluginID, const std::string& title,
                                           std::optional<std::string> icon = std::nullopt, std::int64_t order = 0)
{
    NavigationEntry entry;
    entry.pluginID = pluginID;
    entry.title = title;
    // The group is the same for each entry made here, and the order is 0 unless given, so tests
    // that care about sorting must pass their own order.
    entry.group = "tools";
    entry.order = order;
    entry.icon = std::move(icon);
    return entry;
}

/// A catalogue entry of the repository "fake".
inline CatalogPluginSource fakeCatalogEntry(const std::string& id, const std::string& name,
                                            const std::string& version = "1.0.0", const std::string& category = "tools")
{
    CatalogPluginSource entry;
    // Entries made here share one repository id, so they count as coming from the same source.
    entry.repository.id = "fake";
    entry.repository.name = "Fake";
    entry.repository.kind = RepositoryKind::local;
    entry.plugin.id = id;
    entry.plugin.name = name;
    // Derived from the name: "Files" gets "Files description".
    entry.plugin.description = name + " description";
    entry.plugin.category = category;
    entry.plugin.latestVersion = version;
    return entry;
}

/// In-memory `AppModelServices`. Any thread: one lock guards the state; seed it before
/// the model is made or between operations. Every call is recorded by name.
class FakeServices final : public AppModelServices {
public:
    explicit FakeServices(const std::filesystem::path& root) : m_paths(root) {}

    // Seeding
    void setInstalled(std::vector<PluginInstallation> installed)
    {
        std::lock_guard lock(m_mutex);
        m_installed = std::move(installed);
    }
    void setNavigationEntries(std::vector<NavigationEntry> entries)
    {
        std::lock_guard lock(m_mutex);
        m_navigation = std::move(entries);
    }
    void setCatalog(std::vector<CatalogPluginSource> catalog)
    {
        std::lock_guard lock(m_mutex);
        m_catalog = std::move(catalog);
    }
    void setUpdates(std::vector<PluginUpdate> updates)
    {
        std::lock_guard lock(m_mutex);
        m_updates = std::move(updates);
    }
    void setUser(std::optional<AccountUser> user)
    {
        std::lock_guard lock(m_mutex);
        m_user = std::move(user);
    }
    /// The repositories the catalogue listing names as failed.
    void setRepositoryFailures(std::vector<RepositoryFailure> failures)
    {
        std::lock_guard lock(m_mutex);
        m_repositoryFailures = std::move(failures);
    }
    /// Icon bytes served for a catalogue entry.
    void setIcon(const std::string& pluginID, std::string bytes)
    {
        std::lock_guard lock(m_mutex);
        m_icons[pluginID] = std::move(bytes);
    }
    /// The release the program's update check finds; none leaves the check failing.
    void setAppRelease(std::optional<AppReleaseInfo> release)
    {
        std::lock_guard lock(m_mutex);
        m_appRelease = std::move(release);
    }
    /// Makes every later call of `name` throw `error` (none: heals it).
    void fail(const std::string& name, std::exception_ptr error)
    {
        std::lock_guard lock(m_mutex);
        // The name must be one that an operation passes to enter(); another name is stored but has
        // no effect. A null error removes the entry, and removing a name that was not set does
        // nothing.
        if (error)
            m_failures[name] = std::move(error);
        else
            m_failures.erase(name);
    }

    /// The names of the calls made so far, in order.
    [[nodiscard]] std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // Counts failed calls too, because enter() records the name before it throws: an "enable" that
    // fails once and then succeeds counts as 2.
    [[nodiscard]] int count(const std::string& name) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(std::ranges::count(m_calls, name));
    }
    /// The name the last install was confirmed under.
    [[nodiscard]] std::optional<std::string> lastConfirmedName() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastConfirmedName;
    }

    // AppModelServices
    [[nodiscard]] const PluginPaths& paths() const override { return m_paths; }
    // There is no real container behind the fake, so code that asks for it must cope with null.
    [[nodiscard]] TessraServices* container() noexcept override { return nullptr; }

    [[nodiscard]] std::optional<RepositoryConfig> repository(std::string_view id) override
    {
        std::lock_guard lock(enter("repository"));
        // The list starts empty and is filled through addRepository(), so an id that was not added
        // gives nullopt.
        const auto found = std::ranges::find_if(m_repositories, [id](const auto& entry) { return entry.id == id; });
        return found == m_repositories.end() ? std::nullopt : std::optional(*found);
    }
    void addRepository(const RepositoryConfig& repository) override
    {
        std::lock_guard lock(enter("addRepository"));
        // Erasing first keeps ids unique. A repository added again replaces the old one and moves
        // to the end of the list.
        std::erase_if(m_repositories, [&](const auto& entry) { return entry.id == repository.id; });
        m_repositories.push_back(repository);
    }
    void removeRepository(std::string_view id) override
    {
        std::lock_guard lock(enter("removeRepository"));
        std::erase_if(m_repositories, [id](const auto& entry) { return entry.id == id; });
    }
    [[nodiscard]] std::vector<PluginInstallation> installedPlugins() override
    {
        std::lock_guard lock(enter("installedPlugins"));
        return m_installed;
    }
    [[nodiscard]] std::vector<NavigationEntry> navigationEntries() override
    {
        std::lock_guard lock(enter("navigationEntries"));
        return m_navigation;
    }
    [[nodiscard]] std::optional<AccountUser> currentUser() override
    {
        std::lock_guard lock(enter("currentUser"));
        return m_user;
    }
    // Changes no data; it is there to be counted and to fail on request.
    void refreshAll() override { std::lock_guard lock(enter("refreshAll")); }
    [[nodiscard]] std::vector<CatalogPluginSource> allPlugins() override
    {
        std::lock_guard lock(enter("allPlugins"));
        return m_catalog;
    }
    [[nodiscard]] CatalogListing catalogListing() override
    {
        // The plug-ins come through allPlugins(), so the call is recorded under that name and a
        // failure set for "allPlugins" is thrown from here. It must run before the lock is taken:
        // it locks the same mutex, which is not recursive.
        CatalogListing listing{allPlugins(), {}};
        std::lock_guard lock(m_mutex);
        listing.failures = m_repositoryFailures;
        return listing;
    }
    [[nodiscard]] std::vector<PluginUpdate> checkForUpdates() override
    {
        std::lock_guard lock(enter("checkForUpdates"));
        return m_updates;
    }
    [[nodiscard]] std::optional<std::string> iconData(const CatalogPlugin& plugin, const RepositoryConfig&) override
    {
        // The repository is ignored; icons are kept by plug-in id alone, and an id without bytes
        // gives nullopt.
        std::lock_guard lock(enter("iconData"));
        const auto found = m_icons.find(plugin.id);
        return found == m_icons.end() ? std::nullopt : std::optional(found->second);
    }
    [[nodiscard]] std::vector<PluginPermissionDeclaration>
    resolvedPermissions(const std::string&, const std::optional<std::string>&, UpdateChannel) override
    {
        // The list is empty for every plug-in, so an install through this fake declares no
        // permissions.
        std::lock_guard lock(enter("resolvedPermissions"));
        return {};
    }
    PluginInstallation installFromRepository(const std::string& pluginID, const std::optional<std::string>& version,
                                             UpdateChannel, bool, const InstallProgressHandler&,
                                             const std::optional<std::string>& confirmedName) override
    {
        std::lock_guard lock(enter("installFromRepository"));
        // Stored even when it is nullopt, so lastConfirmedName() tells about the latest install
        // and not an earlier one.
        m_lastConfirmedName = confirmedName;
        const auto entry = std::ranges::find_if(m_catalog, [&](const auto& candidate) { return candidate.id() == pluginID; });
        // The confirmed name wins, then the catalogue's name, then the id. The version goes the
        // same way: the requested one, the catalogue's latest, then "1.0.0". An unlisted
        // "cn.example.clock" installed without either becomes a record named "cn.example.clock" at
        // "1.0.0".
        const std::string name = confirmedName.value_or(entry == m_catalog.end() ? pluginID : entry->plugin.name);
        PluginInstallation record = fakeInstallation(pluginID, name,
                                                     version.value_or(entry == m_catalog.end() ? "1.0.0" : entry->plugin.latestVersion));
        // Replaces an older record of the same id, so there is one record per plug-in afterwards.
        // The new one is enabled and has no category; nothing is carried over from the old record,
        // and no navigation entry is added.
        std::erase_if(m_installed, [&](const auto& installed) { return installed.id() == pluginID; });
        m_installed.push_back(record);
        return record;
    }
    PluginInstallation updateFromRepository(const std::string& pluginID, bool, const InstallProgressHandler&) override
    {
        std::lock_guard lock(enter("updateFromRepository"));
        // Returns the record as it stands: neither its version nor the seeded updates change.
        // rollback() does the same, so a test that needs another version must seed it.
        return recordOf(pluginID);
    }
    // Both share one helper but pass their own name, so they are recorded and made to fail
    // separately.
    void enable(const std::string& pluginID) override { setEnabledFlag("enable", pluginID, true); }
    void disable(const std::string& pluginID) override { setEnabledFlag("disable", pluginID, false); }
    PluginInstallation rollback(const std::string& pluginID) override
    {
        std::lock_guard lock(enter("rollback"));
        return recordOf(pluginID);
    }
    // Goes round enter(): this call is not in calls(), and fail() does not reach it. A seeded
    // release is returned; otherwise the base class answers, after the inner block has released
    // the lock.
    [[nodiscard]] std::optional<AppReleaseInfo> checkForAppUpdate(const std::string& channel) override
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_appRelease)
                return m_appRelease;
        }
        return AppModelServices::checkForAppUpdate(channel);
    }
    void uninstall(const std::string& pluginID, bool) override
    {
        std::lock_guard lock(enter("uninstall"));
        std::erase_if(m_installed, [&](const auto& installed) { return installed.id() == pluginID; });
        // The sidebar entries go with the record. The catalogue keeps its entry, so the plug-in
        // can be installed again.
        std::erase_if(m_navigation, [&](const auto& entry) { return entry.pluginID == pluginID; });
    }
    void setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy) override
    {
        std::lock_guard lock(enter("setUpdatePolicy"));
        // An unknown id changes nothing and raises no error; setEnabledFlag() behaves alike.
        for (PluginInstallation& record : m_installed) {
            if (record.id() == pluginID)
                record.updatePolicy = policy;
        }
    }

private:
    /// Records the call and throws a set failure; returns the lock to hold.
    std::mutex& enter(const std::string& name)
    {
        std::exception_ptr failure;
        {
            // This lock must end with the block: the caller locks the returned mutex again, and
            // std::mutex cannot be locked twice by one thread.
            std::lock_guard lock(m_mutex);
            m_calls.push_back(name);
            if (const auto found = m_failures.find(name); found != m_failures.end())
                failure = found->second;
        }
        // Thrown after the call is recorded and before the caller's body runs. With a failure set
        // for "uninstall", the name appears in calls() but the plug-in stays installed.
        if (failure)
            std::rethrow_exception(failure);
        return m_mutex;
    }
    /// The record of `pluginID`; the lock is held.
    PluginInstallation recordOf(const std::string& pluginID) const
    {
        const auto found = std::ranges::find_if(m_installed, [&](const auto& record) { return record.id() == pluginID; });
        // An unknown id gives a fresh record named after the id. It is not added to the installed
        // list.
        return found == m_installed.end() ? fakeInstallation(pluginID, pluginID) : *found;
    }
    void setEnabledFlag(const std::string& name, const std::string& pluginID, bool enabled)
    {
        std::lock_guard lock(enter(name));
        for (PluginInstallation& record : m_installed) {
            if (record.id() == pluginID)
                record.enabled = enabled;
        }
    }

    // Constant after construction, which is why paths() can return a reference without taking the
    // lock.
    const PluginPaths m_paths;
    // Mutable, so that const readers such as calls() can lock it.
    mutable std::mutex m_mutex;
    // Grows for the life of the fake and is not reset; a test that wants the calls of one step
    // must compare counts before and after it.
    std::vector<std::string> m_calls;
    std::map<std::string, std::exception_ptr> m_failures;
    std::vector<RepositoryConfig> m_repositories;
    std::vector<PluginInstallation> m_installed;
    std::vector<NavigationEntry> m_navigation;
    std::vector<RepositoryFailure> m_repositoryFailures;
    std::vector<CatalogPluginSource> m_catalog;
    std::vector<PluginUpdate> m_updates;
    std::optional<AccountUser> m_user;
    std::map<std::string, std::string> m_icons;
    // Empty means that checkForAppUpdate() falls back to the base class.
    std::optional<AppReleaseInfo> m_appRelease;
    std::optional<std::string> m_lastConfirmedName;
};

/// The program's model over fake services. The services live as long as the model:
/// `services` stays valid until `model` is reset.
struct FakeModel {
    std::unique_ptr<TessraAppModel> model;
    // Not owned; the model holds the services.
    FakeServices* services = nullptr;
};

/// Makes the model over fake services under `root`, seeded by `seed` before the model
/// reads them (as the real container is loaded before). Needs the main queue installed.
inline FakeModel makeFakeModel(const std::filesystem::path& root,
                               const std::function<void(FakeServices&)>& seed = {})
{
    FakeModel made;
    // The factory captures `root`, `seed` and `made` by reference, so it relies on being run
    // before this function returns. The repository configuration it is given is not used.
    made.model = std::make_unique<TessraAppModel>([&](const RepositoryConfig&) {
        auto services = std::make_unique<FakeServices>(root);
        if (seed)
            seed(*services);
        // The address is taken before ownership moves on; after the move, `services` would be
        // null.
        made.services = services.get();
        return std::unique_ptr<AppModelServices>(std::move(services));
    });
    return made;
}

} // namespace tessra::test
