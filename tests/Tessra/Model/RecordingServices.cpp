/*
 * Records, holds and fails the calls that the model makes to its services. The forwarding methods
 * go through the probe's enter() first and reach the inner services only when it returns, so a
 * gate stops the calling thread before any work is done and a set error prevents the work
 * altogether. One mutex guards all of the probe's state, and one condition variable serves both
 * directions: tests waiting for a call to be held, and calls waiting for a gate. A test closes a
 * gate before the call it wants to hold, and must open it again for that thread to go on.
 */
#include "tests/Tessra/Model/RecordingServices.h"

#include "tests/Support/Eventually.h"

#include <algorithm>

namespace tessra::test {

void ServiceProbe::close(const std::string& name)
{
    const std::lock_guard lock(m_mutex);
    // No one is notified, since a gate that closes cannot end any wait. A call that has already
    // passed the gate is not affected.
    m_closed[name] = true;
}

void ServiceProbe::open(const std::string& name)
{
    {
        // The lock ends with this block, before the notification, so a woken thread can take the
        // mutex at once.
        const std::lock_guard lock(m_mutex);
        m_closed[name] = false;
    }
    m_changed.notify_all();
}

void ServiceProbe::openAll()
{
    {
        const std::lock_guard lock(m_mutex);
        // A name without an entry counts as open, so emptying the map opens every gate. Set errors
        // stay in force.
        m_closed.clear();
    }
    m_changed.notify_all();
}

bool ServiceProbe::awaitHeld(const std::string& name)
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before waiting, so a call that is already held gives true at once.
    // False means that none was held within kPatience.
    return m_changed.wait_for(lock, kPatience, [&] { return m_held[name] > 0; });
}

void ServiceProbe::fail(const std::string& name, std::exception_ptr error)
{
    const std::lock_guard lock(m_mutex);
    // Replaces an error set earlier for the same name. It is thrown by every matching call until
    // heal() removes it.
    m_failures[name] = std::move(error);
}

void ServiceProbe::heal(const std::string& name)
{
    const std::lock_guard lock(m_mutex);
    m_failures.erase(name);
}

std::vector<ServiceProbe::Call> ServiceProbe::calls() const
{
    const std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, so the caller can go through it while workers add
    // further calls.
    return m_calls;
}

std::vector<std::string> ServiceProbe::reports() const
{
    const std::lock_guard lock(m_mutex);
    return m_reports;
}

void ServiceProbe::report(const std::string& message)
{
    const std::lock_guard lock(m_mutex);
    m_reports.push_back(message);
}

int ServiceProbe::count(const std::string& name) const
{
    const std::lock_guard lock(m_mutex);
    // Compares the bare call name. A key such as "iconData/cn.example.notes" counts nothing here,
    // because the subject is stored separately; use subjects() for that.
    return static_cast<int>(std::ranges::count(m_calls, name, &Call::name));
}

void ServiceProbe::enter(const std::string& name, const std::string& subject)
{
    // For "iconData" about "cn.example.notes" this is "iconData/cn.example.notes". Without a
    // subject it equals the name, and the comparisons below then keep the call from being counted
    // twice.
    const std::string about = subject.empty() ? name : name + "/" + subject;
    std::unique_lock lock(m_mutex);
    // Recorded before the wait and before any error, so held and failing calls appear in the log
    // too.
    m_calls.push_back({name, std::this_thread::get_id(), subject});
    // The mutex is given up only while the wait below blocks. With the gates open, the count goes
    // up and down again under one lock, so awaitHeld() never takes a passing call for a held one.
    ++m_held[name];
    if (about != name)
        ++m_held[about];
    m_changed.notify_all();
    // Both gates must be open: opening the one for a subject does not free a call while the
    // general one is closed.
    m_changed.wait(lock, [&] { return !m_closed[name] && !m_closed[about]; });
    --m_held[name];
    if (about != name)
        --m_held[about];
    // Looked up after the wait, so an error set while the call is held still takes effect. When
    // both keys have one, the error for the general name is thrown.
    for (const std::string& key : {name, about}) {
        if (const auto failure = m_failures.find(key); failure != m_failures.end())
            std::rethrow_exception(failure->second);
    }
}

std::vector<std::string> ServiceProbe::subjects(const std::string& name) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> found;
    // Repeated subjects are kept, and a call made without one adds an empty string.
    for (const Call& call : m_calls) {
        if (call.name == name)
            found.push_back(call.subject);
    }
    return found;
}

InstallProgressHandler RecordingServices::reporting(const InstallProgressHandler& progress) const
{
    // The handler owns a share of the probe and its own copy of the callback and does not refer to
    // this object, so it stays usable on a worker after the services are gone. With an empty
    // callback the report is still recorded.
    return [probe = m_probe, progress](const InstallProgress& report) {
        probe->report(report.message);
        if (progress)
            progress(report);
    };
}

std::optional<RepositoryConfig> RecordingServices::repository(std::string_view id)
{
    m_probe->enter("repository");
    return m_inner->repository(id);
}

void RecordingServices::addRepository(const RepositoryConfig& repository)
{
    m_probe->enter("addRepository");
    m_inner->addRepository(repository);
}

void RecordingServices::removeRepository(std::string_view id)
{
    m_probe->enter("removeRepository");
    m_inner->removeRepository(id);
}

std::vector<PluginInstallation> RecordingServices::installedPlugins()
{
    m_probe->enter("installedPlugins");
    return m_inner->installedPlugins();
}

std::vector<NavigationEntry> RecordingServices::navigationEntries()
{
    m_probe->enter("navigationEntries");
    return m_inner->navigationEntries();
}

std::optional<AccountUser> RecordingServices::currentUser()
{
    m_probe->enter("currentUser");
    return m_inner->currentUser();
}

void RecordingServices::refreshAll()
{
    m_probe->enter("refreshAll");
    m_inner->refreshAll();
}

std::vector<CatalogPluginSource> RecordingServices::allPlugins()
{
    m_probe->enter("allPlugins");
    return m_inner->allPlugins();
}

CatalogListing RecordingServices::catalogListing()
{
    // Shares its name with allPlugins(), so one gate or error covers both and count() adds them
    // together.
    m_probe->enter("allPlugins");
    return m_inner->catalogListing();
}

std::vector<PluginUpdate> RecordingServices::checkForUpdates()
{
    m_probe->enter("checkForUpdates");
    return m_inner->checkForUpdates();
}

std::optional<std::string> RecordingServices::iconData(const CatalogPlugin& plugin, const RepositoryConfig& repository)
{
    // The one call that names its subject, so a test can hold or fail the icon of a single plug-in
    // while the others load.
    m_probe->enter("iconData", plugin.id);
    return m_inner->iconData(plugin, repository);
}

std::vector<PluginPermissionDeclaration> RecordingServices::resolvedPermissions(const std::string& pluginID,
                                                                                const std::optional<std::string>& version,
                                                                                UpdateChannel channel)
{
    m_probe->enter("resolvedPermissions");
    return m_inner->resolvedPermissions(pluginID, version, channel);
}

PluginInstallation RecordingServices::installFromRepository(const std::string& pluginID,
                                                            const std::optional<std::string>& version,
                                                            UpdateChannel channel, bool confirmPermissions,
                                                            const InstallProgressHandler& progress,
                                                            const std::optional<std::string>& confirmedName)
{
    // The gate comes before the inner call, so an install that is held has reported no progress
    // and changed nothing yet.
    m_probe->enter("installFromRepository");
    return m_inner->installFromRepository(pluginID, version, channel, confirmPermissions, reporting(progress),
                                          confirmedName);
}

PluginInstallation RecordingServices::updateFromRepository(const std::string& pluginID, bool confirmPermissions,
                                                           const InstallProgressHandler& progress)
{
    m_probe->enter("updateFromRepository");
    // The wrapped handler sends update progress into the same list of reports as install progress.
    return m_inner->updateFromRepository(pluginID, confirmPermissions, reporting(progress));
}

void RecordingServices::enable(const std::string& pluginID)
{
    m_probe->enter("enable");
    m_inner->enable(pluginID);
}

void RecordingServices::disable(const std::string& pluginID)
{
    m_probe->enter("disable");
    m_inner->disable(pluginID);
}

PluginInstallation RecordingServices::rollback(const std::string& pluginID)
{
    m_probe->enter("rollback");
    return m_inner->rollback(pluginID);
}

void RecordingServices::uninstall(const std::string& pluginID, bool purgeData)
{
    // An error set for this name is thrown here, so the plug-in stays installed and its data
    // untouched.
    m_probe->enter("uninstall");
    m_inner->uninstall(pluginID, purgeData);
}

void RecordingServices::setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy)
{
    m_probe->enter("setUpdatePolicy");
    m_inner->setUpdatePolicy(pluginID, policy);
}

} // namespace tessra::test
