/*
 * Keeps the state the program's pages show, and changes it by sending slow service calls to a
 * worker and storing their results back on the main thread. The setters go through assign, which
 * announces a real change with the member's signal. A refresh runs as a chain: catalogue listing,
 * update check, icon requests, then endRefresh. Plug-in operations mark the plug-in busy, run
 * their work, then reload the lists. Sign-in, account and program-update steps may overlap with
 * user actions, so late results are checked against attempt numbers, a session generation, cancel
 * flags or the current phase.
 */
#include "Tessra/Model/TessraAppModel.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Qt/FileManagerReveal.h"
#include "Platform/Qt/RunAsync.h"
#include "Platform/System/ProcessEnvironment.h"
#include "Tessra/Model/ContainerServices.h"
#include "TessraBuiltins/Catalog/AppManagerPlugin.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Catalog/SecurityFixPlugin.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Account/AccountService.h"
#include "TessraCore/Account/DeviceLoginError.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Foundation/WorkerPool.h"
#include "TessraCore/Host/PluginUpToDate.h"
#include "TessraCore/Host/TessraServices.h"
#include "TessraCore/Package/Capability.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <type_traits>

namespace tessra {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOfficialRepositoryID = "official";
// A repository recorded under this id is removed when the model starts.
constexpr std::string_view kMockRepositoryID = "mock";
constexpr std::string_view kAPIBaseEnvironmentKey = "TESSRA_API_BASE";
constexpr std::string_view kAPIBaseInfoKey = "TessraAPIBaseURL";

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

constexpr std::size_t kMaximumPluginReferenceLength = 64;

/// A plug-in id or a catalogue slug as a link may carry one: 1 to 64 ASCII letters,
/// digits, ".", "-" and "_".
bool isPluginReference(std::string_view text) noexcept
{
    // Explicit ranges instead of std::isalnum keep the test independent of the locale and defined
    // for negative char values, so the bytes of a multi-byte UTF-8 character are refused.
    // "system-info_2" passes; "a/b", an empty text and a run of 65 letters do not.
    return !text.empty() && text.size() <= kMaximumPluginReferenceLength && std::ranges::all_of(text, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
               || c == '_';
    });
}

// For lists whose elements have an id() method. The first match is returned as a copy, so it stays
// valid when a reload replaces the list.
template <class List>
auto findByID(const List& list, std::string_view id) -> std::optional<typename List::value_type>
{
    const auto found = std::ranges::find_if(list, [id](const auto& element) { return element.id() == id; });
    if (found == list.end())
        return std::nullopt;
    return *found;
}

/// The declarations of `declarations` (in their order) whose ids are still wanted;
/// each id found is no longer wanted.
void takeDeclared(const std::vector<PluginPermissionDeclaration>& declarations, std::vector<std::string>& wanted,
                  std::vector<PluginPermissionDeclaration>& rows)
{
    // Expects wanted without repeats, since a match erases one entry. With declarations a, b, c
    // and wanted c, a, the rows become a, c and wanted ends empty; a second declaration of a would
    // then be skipped. Ids still in wanted afterwards are left for the caller to cover.
    for (const PluginPermissionDeclaration& declaration : declarations) {
        const auto match = std::ranges::find(wanted, declaration.id);
        if (match == wanted.end())
            continue;
        wanted.erase(match);
        rows.push_back(declaration);
    }
}

/// A row for a capability no manifest at hand describes.
PluginPermissionDeclaration bareRow(const std::string& id)
{
    // A known capability brings its own display name and risk. An unknown id still gets a row, at
    // high risk, so it is never presented as a mild one.
    if (const std::optional<Capability> capability = fromRawValue<Capability>(id))
        return {.id = id, .reason = displayName(*capability), .risk = risk(*capability)};
    return {.id = id, .reason = L10n::string("app.permission.unknown"), .risk = PermissionRisk::high};
}

/// `missing` without repeats, in order.
std::vector<std::string> distinct(const std::vector<std::string>& missing)
{
    // For b, a, b the result is b, a. The linear search keeps the order of first appearance, which
    // a set would lose.
    std::vector<std::string> ids;
    for (const std::string& id : missing) {
        if (std::ranges::find(ids, id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

} // namespace

// The program's own start. It delegates, so services given by a caller go through the same
// start-up steps.
TessraAppModel::TessraAppModel(QObject* parent) : TessraAppModel(&ContainerServices::start, parent) {}

// Fills the members directly instead of through the setters, as no slot can be connected to an
// object still under construction. The services sit behind a shared pointer that worker jobs copy,
// so a job under way keeps them alive even when the model goes first.
TessraAppModel::TessraAppModel(const ServicesFactory& makeServices, QObject* parent) : QObject(parent)
{
    // Everything here runs on the main thread before the first page is drawn: the
    // start-up load activates plug-ins, whose libraries may rely on that thread.
    const RepositoryConfig official = defaultRepository();
    m_services = makeServices(official);
    // A hand-edited record of the default repository does not survive a start.
    m_services->addRepository(official);
    if (m_services->repository(kMockRepositoryID))
        m_services->removeRepository(kMockRepositoryID);
    // Read after the services have started, because the load that activates the plug-ins happens
    // in there; read earlier, the lists would miss them.
    m_installed = m_services->installedPlugins();
    m_navigationEntries = m_services->navigationEntries();
    // Seeds the icons with the bundle's images. An unforced refresh asks for no icon that is
    // already in this map, so these plug-ins are left out of its requests.
    m_icons = loadBuiltinIcons();
    m_accountUser = m_services->currentUser();
}

TessraAppModel::~TessraAppModel() = default;

// Stores the value first and emits the signal second, so a slot reads the new state. An equal
// value does nothing, which keeps repeated reloads from redrawing pages. Callers that alter a set
// or a map therefore change a copy and pass that: a member altered in place would compare equal to
// itself and no signal would follow.
template <class T>
void TessraAppModel::assign(T& member, T value, void (TessraAppModel::*changed)())
{
    if (member == value)
        return;
    member = std::move(value);
    (this->*changed)();
}

void TessraAppModel::setSelection(Selection selection)
{
    assign(m_selection, std::move(selection), &TessraAppModel::selectionChanged);
}

void TessraAppModel::setPermissionRequest(std::optional<PermissionRequest> request)
{
    assign(m_permissionRequest, std::move(request), &TessraAppModel::permissionRequestChanged);
}

void TessraAppModel::setLogPlugin(std::optional<PluginInstallation> plugin)
{
    assign(m_logPlugin, std::move(plugin), &TessraAppModel::logPluginChanged);
}

void TessraAppModel::setInstallRequest(std::optional<InstallRequest> request)
{
    assign(m_installRequest, std::move(request), &TessraAppModel::installRequestChanged);
}

std::optional<PluginInstallation> TessraAppModel::installation(std::string_view pluginID) const
{
    return findByID(m_installed, pluginID);
}

std::optional<PluginUpdate> TessraAppModel::update(std::string_view pluginID) const
{
    // Not done with findByID, because an update carries its id as a data member and not as a
    // method.
    const auto found = std::ranges::find(m_updates, pluginID, &PluginUpdate::id);
    if (found == m_updates.end())
        return std::nullopt;
    return *found;
}

std::optional<CatalogPluginSource> TessraAppModel::marketEntry(std::string_view pluginID) const
{
    return findByID(m_market, pluginID);
}

std::optional<NavigationEntry> TessraAppModel::navigationEntry(std::string_view pluginID) const
{
    return findByID(m_navigationEntries, pluginID);
}

std::string TessraAppModel::offeredName(const CatalogPluginSource& entry, const std::optional<std::string>& version)
{
    // Looks for the requested version, or for the latest stable one when none is named. If the
    // entry has no such version, the name of the catalogue entry itself stands in for the
    // manifest's.
    const std::optional<CatalogVersion> offered =
        version ? entry.plugin.version(*version) : entry.plugin.latest(UpdateChannel::stable);
    return offered ? offered->manifest.name : entry.plugin.name;
}

// Catalogue ---------------------------------------------------------------------------

void TessraAppModel::refresh(bool force, Completion done)
{
    // One refresh at a time. A call that comes meanwhile, even a forced one, starts nothing and
    // has its completion run at once, before the lists are new. A caller that needs the result of
    // the running refresh has to queue in m_refreshWaiters instead, as openPlugin does.
    if (m_isRefreshing) {
        if (done)
            done();
        return;
    }
    assign(m_isRefreshing, true, &TessraAppModel::isRefreshingChanged);
    runAsync(
        this,
        [services = m_services, force] {
            // A forced refresh that fails still lists what is there (the catalogues kept,
            // the repository list read before); its error is shown once the refresh ends.
            std::exception_ptr refreshFailure;
            if (force) {
                try {
                    services->refreshAll();
                } catch (...) {
                    refreshFailure = std::current_exception();
                }
            }
            // The listing and the refresh error travel together, because a failed forced refresh
            // is no reason to stop the chain. An exception from the listing itself takes the other
            // way, as the result's error.
            return std::pair(services->catalogListing(), refreshFailure);
        },
        [this, force, done = std::move(done)](
            AsyncResult<std::pair<CatalogListing, std::exception_ptr>> result) mutable {
            // Without a listing the chain ends here, and the market, the updates and the icons
            // stay as they were.
            if (!result.hasValue())
                return endRefresh(result.error(), std::move(done));
            auto& [listing, refreshFailure] = result.value();
            // Kept aside until endRefresh, which shows it if no later step fails.
            m_refreshFailure = refreshFailure;
            // The failures are shown with the market: one announcement for either change.
            const bool failuresChanged = !m_repositoryFailures.empty() || !listing.failures.empty();
            m_repositoryFailures = std::move(listing.failures);
            // If a repository that failed last time now works but the plug-ins are the same,
            // assign would see no difference and stay silent, though the page must drop the
            // failure. The signal is then sent by hand. When the plug-ins differ too, assign sends
            // it, so there is one signal in both cases.
            if (failuresChanged && m_market == listing.plugins)
                emit marketChanged();
            else
                assign(m_market, listing.plugins, &TessraAppModel::marketChanged);
            // The listing is moved on only now; assign above was given a copy of the plug-ins.
            refreshUpdates(force, std::move(listing.plugins), std::move(done));
        });
}

// Second step of a refresh. The listing is passed through by value, so the icon step works on
// exactly the plug-ins this refresh found.
void TessraAppModel::refreshUpdates(bool force, std::vector<CatalogPluginSource> market, Completion done)
{
    runAsync(
        this, [services = m_services] { return services->checkForUpdates(); },
        [this, force, market = std::move(market),
         done = std::move(done)](AsyncResult<std::vector<PluginUpdate>> result) mutable {
            // A failed check keeps the updates found before and skips the icon requests.
            if (!result.hasValue())
                return endRefresh(result.error(), std::move(done));
            assign(m_updates, std::move(result.value()), &TessraAppModel::updatesChanged);
            fetchIcons(force, std::move(market), std::move(done));
        });
}

/// The icon requests of one refresh. One worker asks for the icons in list order, one at
/// a time, and hands what arrives to the main thread in batches: a take is posted when
/// the first icon after the last take arrives, so a busy main thread takes many at once.
struct TessraAppModel::IconFetch final : std::enable_shared_from_this<IconFetch> {
    /// Worker: the requests, in order; ends early once the model has let go of `fetch`.
    static void run(const std::weak_ptr<IconFetch>& fetch, const std::shared_ptr<AppModelServices>& services,
                    const std::vector<CatalogPluginSource>& wanted, bool force);
    /// Worker: queues an icon or the end, and posts a take unless one is on its way.
    void deliver(std::optional<std::pair<std::string, std::string>> icon, bool end, std::exception_ptr failure);

    /// Read on the main thread only.
    QPointer<TessraAppModel> model;
    /// Main thread only: run when the last icon is stored.
    Completion done;

    // Shared by the worker, which adds icons in deliver, and the main thread, which empties the
    // queue in takeIcons.
    std::mutex mutex;
    // Guarded by `mutex`.
    std::vector<std::pair<std::string, std::string>> arrived;
    // True from the moment a take is posted until that take empties the queue. It limits the main
    // queue to one outstanding take for a fetch.
    bool takePosted = false;
    // Set with the last delivery and never cleared; the take that sees it finishes the refresh.
    bool ended = false;
    std::exception_ptr error;
};

void TessraAppModel::IconFetch::run(const std::weak_ptr<IconFetch>& fetch,
                                    const std::shared_ptr<AppModelServices>& services,
                                    const std::vector<CatalogPluginSource>& wanted, bool force)
{
    // Without force, a plug-in listed twice is asked again only while it has no icon.
    std::set<std::string> stored;
    for (const CatalogPluginSource& entry : wanted) {
        // Locked anew for each entry and released at the end of the pass, so the loop stops before
        // the next request once the model has dropped the fetch. During a request this reference
        // keeps the fetch alive for the delivery that follows.
        const std::shared_ptr<IconFetch> alive = fetch.lock();
        if (!alive)
            return;
        if (!force && stored.contains(entry.plugin.id))
            continue;
        std::optional<std::string> bytes;
        try {
            bytes = services->iconData(entry.plugin, entry.repository);
        } catch (...) {
            // One failed request ends the whole fetch. Icons delivered before it are kept, and the
            // error is delivered together with the end so that the refresh still finishes.
            return alive->deliver(std::nullopt, true, std::current_exception());
        }
        // Having no icon is not an error. The id is not marked as stored, so a second entry for
        // the same plug-in from another repository may still bring one.
        if (!bytes)
            continue;
        stored.insert(entry.plugin.id);
        alive->deliver(std::pair(entry.plugin.id, std::move(*bytes)), false, nullptr);
    }
    // The end is delivered even when no icon came: without it takeIcons would never close the
    // refresh, and m_isRefreshing would stay set.
    if (const std::shared_ptr<IconFetch> alive = fetch.lock())
        alive->deliver(std::nullopt, true, nullptr);
}

void TessraAppModel::IconFetch::deliver(std::optional<std::pair<std::string, std::string>> icon, bool end,
                                        std::exception_ptr failure)
{
    {
        // The icon, the end and the error are recorded under one lock, so a take that sees the end
        // also sees whatever arrived before it.
        const std::lock_guard lock(mutex);
        if (icon)
            arrived.push_back(std::move(*icon));
        ended = ended || end;
        if (failure)
            error = std::move(failure);
        // If a take is already outstanding it has not emptied the queue yet and will find what was
        // just added: three icons that arrive while the main thread is busy cost one post.
        // Otherwise the flag is now set, and the post is made after the lock is released.
        if (std::exchange(takePosted, true))
            return;
    }
    // Held weakly, so a queue that no longer runs keeps no fetch going.
    MainQueue::current()->post([weak = weak_from_this()] {
        const std::shared_ptr<IconFetch> fetch = weak.lock();
        // The model pointer is tested here because this runs on the main thread, where the model
        // may have been destroyed since the post.
        if (fetch && fetch->model)
            fetch->model->takeIcons(fetch);
    });
}

void TessraAppModel::fetchIcons(bool force, std::vector<CatalogPluginSource> market, Completion done)
{
    // Without force, only plug-ins that have no icon yet are asked.
    if (!force)
        std::erase_if(market, [this](const CatalogPluginSource& entry) { return m_icons.contains(entry.plugin.id); });
    // With nothing to ask for, no worker would deliver an end, so the refresh is closed directly.
    if (market.empty())
        return endRefresh(nullptr, std::move(done));
    auto fetch = std::make_shared<IconFetch>();
    fetch->model = this;
    fetch->done = std::move(done);
    // This member is what keeps the fetch alive, as the worker's job holds it weakly. Clearing or
    // replacing it stops the worker before its next request and makes takeIcons ignore a take
    // still on its way.
    m_iconFetch = fetch;
    WorkerPool::global().submit([weak = std::weak_ptr(fetch), services = m_services, wanted = std::move(market), force] {
        IconFetch::run(weak, services, wanted, force);
    });
}

void TessraAppModel::takeIcons(const std::shared_ptr<IconFetch>& fetch)
{
    // A take posted for a fetch that is no longer the current one must not store icons or end a
    // refresh that belongs to another.
    if (fetch != m_iconFetch)
        return;
    std::vector<std::pair<std::string, std::string>> arrived;
    bool ended = false;
    std::exception_ptr error;
    {
        const std::lock_guard lock(fetch->mutex);
        // The queue is emptied and the flag cleared under the same lock. If the flag were cleared
        // later, an icon arriving in between would be queued with no take posted for it, and would
        // wait for the next delivery.
        arrived = std::exchange(fetch->arrived, {});
        fetch->takePosted = false;
        ended = fetch->ended;
        error = fetch->error;
    }
    // Stored in place, in the order they came; no bytes this time kept the icon fetched before.
    for (auto& [pluginID, bytes] : arrived) {
        // A new id gets an empty entry that the bytes are then moved into. For a known id with the
        // same bytes nothing is marked, so a forced refresh that brings identical icons sends no
        // signal.
        const auto [icon, added] = m_icons.try_emplace(std::move(pluginID));
        if (!added && icon->second == bytes)
            continue;
        icon->second = std::move(bytes);
        m_iconsUnannounced = true;
    }
    // More icons are to come: the pages are told now or a little later, depending on when they
    // were last told.
    if (!ended)
        return announceIconsSoon();
    // Cleared before endRefresh, whose completions may start another refresh and set a new fetch
    // here; clearing afterwards would drop that one. The caller's own reference keeps this fetch
    // valid for the last line.
    m_iconFetch.reset();
    // The last batch is announced without waiting for the interval, so the icons are shown before
    // the refresh is reported as finished.
    announceIcons();
    endRefresh(error, std::move(fetch->done));
}

void TessraAppModel::announceIconsSoon()
{
    // Either there is nothing new to tell, or a timer is already running that will announce these
    // icons along with the earlier ones.
    if (!m_iconsUnannounced || m_iconsAnnouncementScheduled)
        return;
    // Time left until one full interval has passed since the last announcement; zero or less means
    // that the signal may go out now.
    const auto wait = m_lastIconsAnnouncement + kIconsAnnouncementInterval - std::chrono::steady_clock::now();
    if (wait <= std::chrono::steady_clock::duration::zero())
        return announceIcons();
    m_iconsAnnouncementScheduled = true;
    // Rounded up, because rounding down would fire before the interval is over: with 12.3 ms left
    // the timer is set to 13 ms. If the fetch ends before the timer fires, announceIcons has
    // cleared the mark and the late call does nothing.
    QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(wait), this, [this] {
        m_iconsAnnouncementScheduled = false;
        announceIcons();
    });
}

void TessraAppModel::announceIcons()
{
    // Reading and clearing the mark in one step makes a second call without new icons silent. The
    // mark is down before the signal goes out, so a slot that leads back here does not announce
    // twice.
    if (!std::exchange(m_iconsUnannounced, false))
        return;
    m_lastIconsAnnouncement = std::chrono::steady_clock::now();
    emit iconsChanged();
}

// The one exit of a refresh that has started, whether it completed or a step failed.
void TessraAppModel::endRefresh(std::exception_ptr error, Completion done)
{
    // Cleared first, so that a waiter or the completion below can start a new refresh instead of
    // being turned away by the guard in refresh.
    assign(m_isRefreshing, false, &TessraAppModel::isRefreshingChanged);
    // The exchange sits in the initialiser and so runs in either case, which keeps an old failure
    // from turning up after a later refresh. An error from a later step wins over the forced
    // refresh's own, so at most one toast is shown.
    if (const std::exception_ptr refreshFailure = std::exchange(m_refreshFailure, nullptr); !error)
        error = refreshFailure;
    if (error)
        showError(error);
    // Moved out before the calls, since a waiter may lead to code that adds to the list while this
    // loop walks it. Waiters run before the completion of the refresh itself.
    std::vector<Completion> waiters = std::exchange(m_refreshWaiters, {});
    for (Completion& waiter : waiters)
        waiter();
    if (done)
        done();
}

void TessraAppModel::openPlugin(const std::string& idOrSlug, Completion done)
{
    // The market page is chosen even for a link that is refused below, so the error appears beside
    // the page the link was meant for.
    setSelection({Selection::Page::market, {}});
    // A link's text is refused before any look-up unless it can name a plug-in: the
    // toast never repeats an arbitrary text.
    if (!isPluginReference(idOrSlug)) {
        m_toasts.error(text(L10n::string("app.deepLink.invalid")), kToastSeconds);
        if (done)
            done();
        return;
    }
    // A market already loaded is searched as it is, without a refresh, so a plug-in published
    // since the last one is reported as not found.
    if (!m_market.empty()) {
        searchMarket(idOrSlug);
        if (done)
            done();
        return;
    }
    // Runs after the refresh whether it worked or not. If the market is still empty then, the
    // search ends in the not-found toast, in addition to the toast for the refresh error.
    Completion search = [this, idOrSlug, done = std::move(done)] {
        searchMarket(idOrSlug);
        if (done)
            done();
    };
    // A link that comes while the start-up refresh runs waits for it, not for a second fetch.
    if (m_isRefreshing)
        m_refreshWaiters.push_back(std::move(search));
    else
        refresh(false, std::move(search));
}

void TessraAppModel::searchMarket(const std::string& idOrSlug)
{
    // The first entry in listing order wins when several repositories offer the same slug or id.
    const auto found = std::ranges::find_if(m_market, [&](const CatalogPluginSource& entry) {
        return entry.plugin.slug == idOrSlug || entry.plugin.id == idOrSlug;
    });
    if (found != m_market.end()) {
        // The request names the plug-in by its id even when the link used the slug, since the
        // install steps look entries up by id.
        setInstallRequest(InstallRequest{found->plugin.id});
        return;
    }
    m_toasts.error(text(L10n::format("app.deepLink.notFound", {idOrSlug})), kToastSeconds);
}

// Reads both lists again in one worker job. An error leaves both as they were and is shown; the
// completion runs either way, so an operation that chains on it is never left hanging.
void TessraAppModel::reloadLists(Completion done)
{
    using Lists = std::pair<std::vector<PluginInstallation>, std::vector<NavigationEntry>>;
    runAsync(
        this,
        [services = m_services] {
            std::vector<PluginInstallation> installed = services->installedPlugins();
            return Lists{std::move(installed), services->navigationEntries()};
        },
        [this, done = std::move(done)](AsyncResult<Lists> result) {
            if (result.hasValue()) {
                assign(m_installed, std::move(result.value().first), &TessraAppModel::installedChanged);
                assign(m_navigationEntries, std::move(result.value().second), &TessraAppModel::navigationEntriesChanged);
            } else {
                showError(result.error());
            }
            if (done)
                done();
        });
}

// Operations --------------------------------------------------------------------------

bool TessraAppModel::beginOperation(const std::string& pluginID)
{
    // False means that the plug-in already has an operation under way. The caller must then start
    // no work and must not call endOperation, which would clear the mark of the other operation.
    if (m_busy.contains(pluginID))
        return false;
    auto busy = m_busy;
    busy.insert(pluginID);
    assign(m_busy, std::move(busy), &TessraAppModel::busyChanged);
    return true;
}

void TessraAppModel::endOperation(const std::string& pluginID)
{
    // Counterpart of a beginOperation that returned true. The busy mark goes before the progress
    // text, and a progress report still queued on the main thread finds the plug-in no longer busy
    // and adds no text again.
    auto busy = m_busy;
    busy.erase(pluginID);
    assign(m_busy, std::move(busy), &TessraAppModel::busyChanged);
    auto progress = m_progress;
    progress.erase(pluginID);
    assign(m_progress, std::move(progress), &TessraAppModel::progressChanged);
}

void TessraAppModel::setProgressText(const std::string& pluginID, std::string text)
{
    auto progress = m_progress;
    progress[pluginID] = std::move(text);
    assign(m_progress, std::move(progress), &TessraAppModel::progressChanged);
}

InstallProgressHandler TessraAppModel::progressBridge(const std::string& pluginID)
{
    // Called on the worker: each report is handed to the main queue, in order, and
    // dropped when the model is gone or the operation has ended.
    return [model = QPointer<TessraAppModel>(this), pluginID](const InstallProgress& report) {
        // The message is copied into the post, because the report is a reference that need not
        // outlast this call.
        MainQueue::current()->post([model, pluginID, message = report.message] {
            if (model && model->m_busy.contains(pluginID))
                model->setProgressText(pluginID, message);
        });
    };
}

void TessraAppModel::showError(std::exception_ptr error)
{
    m_toasts.error(text(describeForWindow(error)), kToastSeconds);
}

void TessraAppModel::logLine(LogLevel level, const std::string& line) const
{
    // Services without a container have no log, and the line is then dropped.
    if (TessraServices* container = m_services->container())
        container->logging().log(level, line);
}

void TessraAppModel::install(const CatalogPluginSource& entry, const std::optional<std::string>& version,
                             Completion done)
{
    install(entry.plugin.id, version, false, std::move(done));
}

void TessraAppModel::install(const std::string& pluginID, const std::optional<std::string>& version, bool approved,
                             Completion done)
{
    // Not approved means that missing permissions come back as an error, which leads to a
    // permission request; approvePermissionRequest then calls this again with approval.
    installOrUpdate(pluginID, version, false, approved, std::move(done));
}

void TessraAppModel::update(const PluginInstallation& record, Completion done)
{
    update(record.id(), false, std::move(done));
}

void TessraAppModel::update(const std::string& pluginID, bool approved, Completion done)
{
    installOrUpdate(pluginID, std::nullopt, true, approved, std::move(done));
}

void TessraAppModel::installOrUpdate(const std::string& pluginID, const std::optional<std::string>& version,
                                     bool isUpdate, bool approved, Completion done)
{
    // A second request for a busy plug-in is ignored, but its completion still runs so that a
    // chain such as updateAll goes on.
    if (!beginOperation(pluginID)) {
        if (done)
            done();
        return;
    }
    // Set right away, so the page has a text before the worker's first report.
    setProgressText(pluginID, L10n::string(isUpdate ? "app.progress.checkingUpdates" : "app.progress.preparing"));
    // An install is confirmed under the name the market offers; an update may rename.
    std::optional<std::string> confirmedName;
    // Read from the market on the main thread before the job starts. When the market does not list
    // the plug-in, no name is passed along.
    if (const std::optional<CatalogPluginSource> entry = marketEntry(pluginID); entry && !isUpdate)
        confirmedName = offeredName(*entry, version);
    runAsync(
        this,
        [services = m_services, pluginID, version, isUpdate, approved, confirmedName, progress = progressBridge(pluginID)] {
            if (isUpdate)
                return services->updateFromRepository(pluginID, approved, progress);
            return services->installFromRepository(pluginID, version, UpdateChannel::stable, approved, progress,
                                                   confirmedName);
        },
        [this, pluginID, version, isUpdate, done = std::move(done)](AsyncResult<PluginInstallation> result) mutable {
            // Turned into an optional record, so that installs and updates share one way to
            // finish. Without a record the error is the one to act on.
            std::optional<PluginInstallation> record;
            if (result.hasValue())
                record = std::move(result.value());
            finishInstallOrUpdate(pluginID, version, isUpdate, record, result.error(), std::move(done));
        });
}

void TessraAppModel::finishInstallOrUpdate(const std::string& pluginID, const std::optional<std::string>& version,
                                           bool isUpdate, const std::optional<PluginInstallation>& record,
                                           std::exception_ptr error, Completion done)
{
    // Common ending: the busy mark goes first, then the lists are read again, then an unforced
    // refresh brings the updates into line with what is now installed. The caller's completion
    // comes last, after that refresh, or at once when another refresh is already running.
    Completion end = [this, pluginID, done = std::move(done)]() mutable {
        endOperation(pluginID);
        reloadLists([this, done = std::move(done)]() mutable { refresh(false, std::move(done)); });
    };
    if (record) {
        const char* key = isUpdate ? "app.banner.updated" : "app.banner.installed";
        m_toasts.success(text(L10n::format(key, {L10n::isolated(record->name()), L10n::isolated(record->activeVersion)})),
                         kToastSeconds);
        return end();
    }
    // Rethrown to sort the error by its type, the only way to look inside an exception_ptr. Being
    // up to date arrives as an exception but is shown as information, not as an error.
    try {
        std::rethrow_exception(error);
    } catch (const PluginUpToDate&) {
        const auto installed = installation(pluginID);
        m_toasts.info(text(L10n::format("app.banner.upToDate", {L10n::isolated(installed ? installed->name() : pluginID)})),
                      kToastSeconds);
    } catch (const TessraError& refusal) {
        // A refusal for missing permissions is a question to the user and gets no error toast. The
        // ending is handed on to the callback, so this path must return and not reach the call at
        // the bottom.
        if (refusal.errorCase() == TessraError::Case::permissionDenied) {
            // The plug-in stays busy until the request is there.
            return makePermissionRequest(pluginID, version, refusal.capabilities(), isUpdate,
                                         [this, end = std::move(end)](PermissionRequest request) mutable {
                                             setPermissionRequest(std::move(request));
                                             end();
                                         });
        }
        showError(error);
    } catch (...) {
        showError(error);
    }
    // Reached by the up-to-date case and by the errors shown above.
    end();
}

void TessraAppModel::makePermissionRequest(const std::string& pluginID, const std::optional<std::string>& version,
                                           const std::vector<std::string>& missing, bool isUpdate,
                                           std::function<void(PermissionRequest)> done)
{
    const std::optional<PluginInstallation> record = installation(pluginID);
    // The name is the installed one if there is a record, else the one the market offers for this
    // version, and the bare id if neither is known.
    std::string name = pluginID;
    if (record)
        name = record->name();
    else if (const std::optional<CatalogPluginSource> entry = marketEntry(pluginID))
        name = offeredName(*entry, version);

    // Every missing id gets a row, so nothing is granted unseen.
    std::vector<std::string> wanted = distinct(missing);
    std::vector<PluginPermissionDeclaration> rows;
    // For an update, the installed manifest may already describe some of the ids; those rows come
    // first and need no repository. An id that is new in the update is not in there and stays
    // wanted.
    if (isUpdate && record)
        takeDeclared(record->manifest.permissions, wanted, rows);

    // Builds the request from the rows found and gives each id still left a bare row. With a, b, c
    // missing, a described by the installed manifest and c by the repository, the rows come out as
    // a, c, b.
    auto finish = [pluginID, version, isUpdate, name = std::move(name), done = std::move(done)](
                      std::vector<PluginPermissionDeclaration> permissions, const std::vector<std::string>& rest) {
        for (const std::string& id : rest)
            permissions.push_back(bareRow(id));
        // A fresh id for each request makes two requests with the same content compare as
        // different, so assign announces the second one too.
        done(PermissionRequest{.id = Uuid::random(),
                               .pluginID = pluginID,
                               .name = name,
                               .version = isUpdate ? std::nullopt : version,
                               .permissions = std::move(permissions),
                               .isUpdate = isUpdate});
    };
    // When the installed manifest described everything, the request is made in this same call,
    // without a worker.
    if (wanted.empty())
        return finish(std::move(rows), wanted);
    runAsync(
        this,
        [services = m_services, pluginID, version] {
            return services->resolvedPermissions(pluginID, version, UpdateChannel::stable);
        },
        [rows = std::move(rows), wanted = std::move(wanted), finish = std::move(finish)](
            AsyncResult<std::vector<PluginPermissionDeclaration>> resolved) mutable {
            // A repository that cannot resolve the plug-in only leaves its rows out.
            if (resolved.hasValue())
                takeDeclared(resolved.value(), wanted, rows);
            finish(std::move(rows), wanted);
        });
}

void TessraAppModel::approvePermissionRequest(const PermissionRequest& shown)
{
    // A copy first: `shown` may be the member that closing the request clears.
    const PermissionRequest request = shown;
    // Closed before the operation starts, so that a further refusal sets a new request and is not
    // wiped by this line.
    setPermissionRequest(std::nullopt);
    if (request.isUpdate)
        update(request.pluginID, true);
    else
        install(request.pluginID, request.version, true);
}

void TessraAppModel::updateAll(Completion done)
{
    // The ids are copied now, because each finished update refreshes m_updates while the run is
    // still going. Updates marked as not compatible are left out.
    auto pending = std::make_shared<std::vector<std::string>>();
    for (const PluginUpdate& available : m_updates) {
        if (available.compatible)
            pending->push_back(available.id);
    }
    // For A, B, C the vector becomes C, B, A, and pop_back then yields A first, so the updates run
    // in list order.
    std::ranges::reverse(*pending); // taken from the back
    updateNext(std::move(pending), std::move(done));
}

// Runs one update at a time, each started from the completion of the one before. That completion
// also runs after an error or for a busy plug-in, so one failure does not stop the rest.
void TessraAppModel::updateNext(std::shared_ptr<std::vector<std::string>> pending, Completion done)
{
    if (pending->empty()) {
        if (done)
            done();
        return;
    }
    // Moved out and popped before the update starts: its completion may run within the same call,
    // when the plug-in is busy, and would otherwise find the same entry again.
    const std::string pluginID = std::move(pending->back());
    pending->pop_back();
    update(pluginID, false, [this, pending, done = std::move(done)]() mutable {
        updateNext(std::move(pending), std::move(done));
    });
}

// Common frame of the operations that need no permission check: busy mark, work on a worker, the
// success step or an error toast, then the lists. The success step gets the whole result and not
// the value, so that the same code serves work that returns nothing.
template <class Work, class Succeeded>
void TessraAppModel::operate(const std::string& pluginID, Completion done, Work work, Succeeded succeeded)
{
    if (!beginOperation(pluginID)) {
        if (done)
            done();
        return;
    }
    using Value = std::invoke_result_t<Work&>;
    runAsync(this, std::move(work),
             [this, pluginID, succeeded = std::move(succeeded), done = std::move(done)](AsyncResult<Value> result) mutable {
                 if (result.hasValue())
                     succeeded(result);
                 else
                     showError(result.error());
                 // Ended after an error as well, or the plug-in would stay busy and refuse further
                 // operations. The lists are read again in both cases, as failed work may still
                 // have changed something.
                 endOperation(pluginID);
                 reloadLists(std::move(done));
             });
}

void TessraAppModel::setEnabled(const PluginInstallation& record, bool enabled, Completion done)
{
    const std::string pluginID = record.id();
    operate(
        pluginID, std::move(done),
        [services = m_services, pluginID, enabled] {
            if (enabled)
                services->enable(pluginID);
            else
                services->disable(pluginID);
        },
        [](AsyncResult<void>&) {});
}

void TessraAppModel::rollback(const PluginInstallation& record, Completion done)
{
    const std::string pluginID = record.id();
    operate(
        pluginID, std::move(done), [services = m_services, pluginID] { return services->rollback(pluginID); },
        [this](AsyncResult<PluginInstallation>& result) {
            // The version in the toast comes from the returned record, because the one passed in
            // describes the state before the rollback.
            m_toasts.success(text(L10n::format("app.banner.rolledBack", {L10n::isolated(result.value().activeVersion)})), kToastSeconds);
        });
}

void TessraAppModel::uninstall(const PluginInstallation& record, bool purgeData, Completion done)
{
    const std::string pluginID = record.id();
    // The name is read now: once the plug-in is gone, so are its texts.
    operate(
        pluginID, std::move(done),
        [services = m_services, pluginID, purgeData] { services->uninstall(pluginID, purgeData); },
        [this, pluginID, name = record.name()](AsyncResult<void>&) {
            // The page of the removed plug-in no longer exists, so the selection falls back to its
            // default, but only if it still points there: the user may have moved on while the
            // work ran.
            if (m_selection == Selection::tool(pluginID))
                setSelection({});
            m_toasts.success(text(L10n::format("app.banner.uninstalled", {L10n::isolated(name)})), kToastSeconds);
        });
}

void TessraAppModel::setUpdatePolicy(UpdatePolicy policy, const PluginInstallation& record, Completion done)
{
    const std::string pluginID = record.id();
    operate(
        pluginID, std::move(done),
        [services = m_services, pluginID, policy] { services->setUpdatePolicy(pluginID, policy); },
        [](AsyncResult<void>&) {});
}

// Account -----------------------------------------------------------------------------

/// One poll loop, shared by the model (its handle) and the steps it has scheduled.
struct TessraAppModel::DevicePoll final {
    // Kept whole for its device code, which sendPoll presents with each request.
    DeviceCodeChallenge challenge;
    // Fixed when the loop starts, so slow answers do not extend the life of the code.
    ModelClock::TimePoint deadline;
    std::chrono::milliseconds interval;
    // Set by the model and tested by each step before it goes on, since a step that is already
    // scheduled is not taken back.
    bool cancelled = false;
    /// Cancelled by a sign-out: whatever the request under way brings is dropped.
    bool signedOut = false;
};

std::chrono::seconds TessraAppModel::codeLifetime(const DeviceCodeChallenge& challenge) noexcept
{
    // The bounds guard the deadline sum against a value from the server that is negative or huge.
    // A negative lifetime becomes 0, so the deadline is already reached and the first pollAgain
    // reports the code as expired without sending a request.
    constexpr std::int64_t kLongest = std::chrono::seconds(kLongestCodeLifetime).count();
    return std::chrono::seconds(std::clamp<std::int64_t>(challenge.expiresIn, 0, kLongest));
}

std::chrono::seconds TessraAppModel::pollInterval(const DeviceCodeChallenge& challenge) noexcept
{
    // An interval below 3 s polls every 2 s; 3 s or more is kept, up to our bound.
    if (challenge.interval < 3)
        return kShortestPollInterval;
    // The minimum is taken in 64 bits before the conversion to seconds. An interval of 5 stays 5
    // unless the bound is lower, while 2 has already been replaced above.
    constexpr std::int64_t kLongest = std::chrono::seconds(kLongestPollInterval).count();
    return std::chrono::seconds(std::min<std::int64_t>(challenge.interval, kLongest));
}

void TessraAppModel::setClock(std::shared_ptr<ModelClock> clock)
{
    m_clock = std::move(clock);
}

void TessraAppModel::setAccountUser(std::optional<AccountUser> user)
{
    assign(m_accountUser, std::move(user), &TessraAppModel::accountUserChanged);
}

void TessraAppModel::setAccountProfile(std::optional<AccountProfile> profile)
{
    assign(m_accountProfile, std::move(profile), &TessraAppModel::accountProfileChanged);
}

void TessraAppModel::setDeviceLoginState(DeviceLoginState state)
{
    assign(m_deviceLoginState, std::move(state), &TessraAppModel::deviceLoginStateChanged);
}

void TessraAppModel::setDevicePollTask(std::shared_ptr<DevicePoll> task)
{
    // Handles compare by identity.
    assign(m_devicePollTask, std::move(task), &TessraAppModel::devicePollTaskChanged);
}

void TessraAppModel::startSignIn()
{
    // The old loop ends; its handle stays until the new loop replaces it.
    if (m_devicePollTask)
        m_devicePollTask->cancelled = true;
    // Numbers this attempt. An answer to an earlier code request carries an older number and is
    // ignored: after two quick clicks the first request holds 1, the member is 2, and only the
    // second answer is taken.
    const std::uint64_t attempt = ++m_signInAttempt;
    assign(m_deviceChallenge, std::optional<DeviceCodeChallenge>(), &TessraAppModel::deviceChallengeChanged);
    setDeviceLoginState(DeviceLoginState::requesting());
    signIn(attempt);
}

void TessraAppModel::signIn(std::uint64_t attempt)
{
    runAsync(
        this,
        [services = m_services, clientName = "Tessra on " + AccountService::localDeviceName()] {
            return services->startDeviceCode(clientName);
        },
        [this, attempt](AsyncResult<DeviceCodeChallenge> result) {
            // A later start, cancel or sign-out has replaced this request.
            if (attempt != m_signInAttempt)
                return;
            if (!result.hasValue())
                return setDeviceLoginState(DeviceLoginState::failed(describeForWindow(result.error())));
            const DeviceCodeChallenge challenge = result.value();
            assign(m_deviceChallenge, std::optional(challenge), &TessraAppModel::deviceChallengeChanged);
            // Must come before polling starts: pollAgain reports an expired code only in the
            // waiting state, and with a lifetime of 0 it does so during the next call.
            setDeviceLoginState(DeviceLoginState::waiting());
            startDevicePolling(challenge);
        });
}

void TessraAppModel::startDevicePolling(const DeviceCodeChallenge& challenge)
{
    // At most one loop may go on. The flag has to be set on the old object, because its scheduled
    // steps hold that object themselves and do not look at the member.
    if (m_devicePollTask)
        m_devicePollTask->cancelled = true;
    auto poll = std::make_shared<DevicePoll>(DevicePoll{.challenge = challenge,
                                                        .deadline = m_clock->now() + codeLifetime(challenge),
                                                        .interval = pollInterval(challenge)});
    setDevicePollTask(poll);
    pollAgain(poll);
}

void TessraAppModel::pollAgain(const std::shared_ptr<DevicePoll>& poll)
{
    // One turn of the loop: wait for the interval, send a request, and let receivePoll decide
    // whether to come back here. The first request thus goes out one interval after the code was
    // shown.
    if (poll->cancelled)
        return;
    // Tested before each wait and not after it, so the last request may go out up to one interval
    // past the deadline. The loop ends by not scheduling anything further.
    if (m_clock->now() >= poll->deadline) {
        // The code ran out while it was shown; any other state stays as it is.
        if (m_deviceLoginState.kind == DeviceLoginState::Kind::waiting)
            setDeviceLoginState(DeviceLoginState::failed(L10n::string("app.deviceCode.expired")));
        return;
    }
    m_clock->sleep(this, poll->interval, [this, poll] {
        // Tested again, as a cancel may have come during the wait.
        if (!poll->cancelled)
            sendPoll(poll);
    });
}

void TessraAppModel::sendPoll(const std::shared_ptr<DevicePoll>& poll)
{
    // The step holds the poll object, so the flags stay readable in the answer even after the
    // model has let go of its handle.
    runAsync(
        this, [services = m_services, deviceCode = poll->challenge.deviceCode] { return services->pollDeviceToken(deviceCode); },
        [this, poll](AsyncResult<AuthResult> result) { receivePoll(poll, result); });
}

void TessraAppModel::receivePoll(const std::shared_ptr<DevicePoll>& poll, AsyncResult<AuthResult>& result)
{
    // After a sign-out nothing a poll brings is shown, not even the client's refusal.
    if (poll->signedOut)
        return;
    // A session the client has stored is applied, also after Cancel or a new sign-in.
    if (result.hasValue())
        return applySignIn(result.value().user);
    try {
        // Pending and slow-down answers go back to pollAgain, which itself checks for a cancel and
        // for the deadline. Everything else falls through to the lines below the handlers.
        std::rethrow_exception(result.error());
    } catch (const DeviceLoginError& refusal) {
        const auto kind = refusal.errorCase();
        // Still waiting for the user; a slow-down keeps the interval.
        if (kind == DeviceLoginError::Case::authorizationPending || kind == DeviceLoginError::Case::slowDown)
            return pollAgain(poll);
    } catch (...) {
    }
    // After a cancel or a newer sign-in the failure belongs to an attempt the user has left, and
    // would overwrite the state of the new one.
    if (poll->cancelled)
        return;
    logLine(LogLevel::warn, "登录失败：" + describe(result.error()));
    // The code stays on screen beside the message.
    setDeviceLoginState(DeviceLoginState::failed(describeForWindow(result.error())));
}

void TessraAppModel::applySignIn(const AccountUser& user)
{
    // Signed in now: a code still requested or polled for is of no use.
    ++m_signInAttempt;
    // Also ends a loop other than the one that brought this session, such as that of a sign-in
    // started meanwhile.
    if (m_devicePollTask)
        m_devicePollTask->cancelled = true;
    setAccountUser(user);
    // The account by its id: the session's tokens and the device code stay out of the log.
    logLine(LogLevel::info, "已登录：用户 " + user.id);
    assign(m_deviceChallenge, std::optional<DeviceCodeChallenge>(), &TessraAppModel::deviceChallengeChanged);
    setDeviceLoginState(DeviceLoginState::idle());
    m_toasts.success(text(L10n::format("app.banner.signedIn", {L10n::isolated(user.email)})), kToastSeconds);
    // The poll answer holds just the user; the full profile is loaded separately, and the page
    // shows the user until then.
    refreshAccount();
}

// Ends a sign-in in whatever stage it is: the flags stop a poll loop, the new attempt number makes
// the answer to a code request stale, and the state returns to idle.
void TessraAppModel::cancelDevicePoll(bool bySignOut)
{
    if (m_devicePollTask) {
        // The flags are written before the handle is dropped, as they are the only word the
        // scheduled steps get.
        m_devicePollTask->cancelled = true;
        // Decides what happens to a request already sent: after a plain cancel a session it brings
        // is still applied, after a sign-out it is dropped.
        m_devicePollTask->signedOut = bySignOut;
    }
    setDevicePollTask(nullptr);
    ++m_signInAttempt;
    assign(m_deviceChallenge, std::optional<DeviceCodeChallenge>(), &TessraAppModel::deviceChallengeChanged);
    setDeviceLoginState(DeviceLoginState::idle());
}

void TessraAppModel::cancelSignIn()
{
    cancelDevicePoll(false);
}

void TessraAppModel::signOut()
{
    // The poll is stopped and the generation raised before the worker is asked, so an answer that
    // comes in meanwhile cannot bring the account back on the page.
    cancelDevicePoll(true);
    ++m_sessionGeneration;
    // A counter and not a flag, since a second sign-out may start before the first one is through:
    // with two under way, the first to finish leaves 1 and refreshAccount still treats the session
    // as gone.
    ++m_pendingSignOuts;
    runAsync(
        this, [services = m_services] { services->signOut(); },
        [this](AsyncResult<void>) { --m_pendingSignOuts; });
    // Cleared at once, without waiting for the client, so the page shows the sign-out immediately.
    setAccountUser(std::nullopt);
    setAccountProfile(std::nullopt);
    logLine(LogLevel::info, "已退出登录");
    m_toasts.success(text(L10n::string("app.banner.signedOut")), kToastSeconds);
}

void TessraAppModel::refreshAccount(Completion done)
{
    // Captured by copy in both steps below, so it must stay copyable; it wraps a completion that
    // may be empty.
    const auto finish = [done = std::move(done)] {
        if (done)
            done();
    };
    // While a sign-out reaches the client, its session is as good as gone.
    if (m_pendingSignOuts > 0) {
        setAccountUser(std::nullopt);
        setAccountProfile(std::nullopt);
        return finish();
    }
    // Remembered now and compared after each worker step. A sign-out in between raises the member,
    // and the older answer is then dropped.
    const std::uint64_t generation = m_sessionGeneration;
    runAsync(
        this, [services = m_services] { return services->isSignedIn(); },
        [this, generation, finish](AsyncResult<bool> signedIn) {
            if (generation != m_sessionGeneration)
                return finish();
            // A check that fails counts as signed out here and shows no error.
            if (!signedIn.hasValue() || !signedIn.value()) {
                setAccountUser(std::nullopt);
                setAccountProfile(std::nullopt);
                return finish();
            }
            assign(m_accountLoading, true, &TessraAppModel::accountLoadingChanged);
            // Carries the error beside the signed-in state, because an exception leaving the job
            // would deliver the error alone.
            struct Loaded {
                std::optional<AccountProfile> profile;
                bool signedIn = true;
                std::exception_ptr error;
            };
            runAsync(
                this,
                [services = m_services] {
                    Loaded loaded;
                    try {
                        loaded.profile = services->loadProfile();
                    } catch (...) {
                        loaded.error = std::current_exception();
                        // A refused token refresh has signed the client out.
                        loaded.signedIn = services->isSignedIn();
                    }
                    return loaded;
                },
                [this, generation, finish](AsyncResult<Loaded> result) {
                    // An error that escaped the job says nothing about the session, so it counts
                    // as still signed in and the account on the page is kept.
                    Loaded loaded = result.hasValue() ? std::move(result.value()) : Loaded{.profile = std::nullopt, .signedIn = true, .error = result.error()};
                    // A sign-out came meanwhile: the profile of the old session is not shown.
                    if (generation == m_sessionGeneration) {
                        // The user is set from the profile too, so both members describe the same
                        // account.
                        if (loaded.profile) {
                            setAccountUser(loaded.profile->user);
                            setAccountProfile(loaded.profile);
                        } else {
                            showError(loaded.error);
                            // A load that failed for another reason, such as a lost connection,
                            // leaves the user and the profile shown before.
                            if (!loaded.signedIn) {
                                setAccountUser(std::nullopt);
                                setAccountProfile(std::nullopt);
                            }
                        }
                    }
                    // Outside the generation test on purpose: a load overtaken by a sign-out must
                    // still take the loading mark down.
                    assign(m_accountLoading, false, &TessraAppModel::accountLoadingChanged);
                    finish();
                });
        });
}

// The program's own update ------------------------------------------------------------

void TessraAppModel::setShowAppUpdateSheet(bool show)
{
    assign(m_showAppUpdateSheet, show, &TessraAppModel::showAppUpdateSheetChanged);
}

void TessraAppModel::setAppUpdatePhase(AppUpdatePhase phase)
{
    assign(m_appUpdatePhase, std::move(phase), &TessraAppModel::appUpdatePhaseChanged);
}

bool TessraAppModel::appUpdateBusy() const noexcept
{
    // Busy while checking, downloading or installing. A failed phase counts as free, so the user
    // can try again from there.
    return m_appUpdatePhase.kind != AppUpdatePhase::Kind::idle && m_appUpdatePhase.kind != AppUpdatePhase::Kind::failed;
}

void TessraAppModel::checkForAppUpdate(bool userInitiated, Completion done)
{
    if (appUpdateBusy()) {
        if (done)
            done();
        return;
    }
    // The phase is also the lock: once it is set, a further check or install is turned away by
    // appUpdateBusy.
    setAppUpdatePhase(AppUpdatePhase::checking());
    runAsync(
        this, [services = m_services] { return services->checkForAppUpdate(std::string(kReleaseChannel)); },
        [this, userInitiated, done = std::move(done)](AsyncResult<std::optional<AppReleaseInfo>> result) {
            // A failed check leaves the release found before and says nothing unless asked.
            if (result.hasValue()) {
                // An empty result is stored too, so a release found earlier disappears when the
                // server no longer offers one.
                assign(m_appUpdate, result.value(), &TessraAppModel::appUpdateChanged);
                setAppUpdatePhase(AppUpdatePhase::idle());
                if (userInitiated && m_appUpdate)
                    m_toasts.success(text(L10n::format("appUpdate.available", {L10n::isolated(m_appUpdate->version)})), kToastSeconds);
                else if (userInitiated)
                    m_toasts.info(text(L10n::string("appUpdate.latest")), kToastSeconds);
            } else {
                // Back to idle and not to failed, as the failed phase is kept for installs. A
                // failure text left by an earlier install has been cleared by the check by now.
                setAppUpdatePhase(AppUpdatePhase::idle());
                if (userInitiated)
                    showError(result.error());
            }
            if (done)
                done();
        });
}

void TessraAppModel::installAppUpdate(Completion done)
{
    if (!m_appUpdate || appUpdateBusy()) {
        if (done)
            done();
        return;
    }
    // A copy, since the steps that follow run over several worker jobs and carry the release with
    // them.
    const AppReleaseInfo release = *m_appUpdate;
    // A comparison of version numbers: nothing to wait for.
    if (!m_services->isAppUpdateCompatible(release)) {
        logLine(LogLevel::warn, "程序更新 " + release.version + " 需要系统版本 " + release.minMacos);
        // The release stays in m_appUpdate; only the phase tells the page why it cannot be
        // installed here.
        setAppUpdatePhase(AppUpdatePhase::failed(L10n::format("appUpdate.minMacOS", {L10n::isolated(release.minMacos)})));
        if (done)
            done();
        return;
    }
    downloadAppUpdate(release, std::move(done));
}

void TessraAppModel::downloadAppUpdate(const AppReleaseInfo& release, Completion done)
{
    // Set before the job starts, because a progress report counts only in the downloading phase.
    setAppUpdatePhase(AppUpdatePhase::downloading(0));
    // Called on the downloading thread: each report goes to the main queue, in order,
    // and counts only while the download is what the phase shows.
    AppModelServices::UpdateProgress progress = [model = QPointer<TessraAppModel>(this)](double fraction) {
        MainQueue::current()->post([model, fraction] {
            // A report still queued when the install begins finds the phase at installing and is
            // dropped; otherwise it would turn the page back to the download.
            if (model && model->m_appUpdatePhase.kind == AppUpdatePhase::Kind::downloading)
                model->setAppUpdatePhase(AppUpdatePhase::downloading(fraction));
        });
    };
    runAsync(
        this, [services = m_services, release, progress] { return services->downloadAppUpdate(release, progress); },
        [this, release, done = std::move(done)](AsyncResult<std::filesystem::path> result) mutable {
            if (!result.hasValue()) {
                logLine(LogLevel::error, "程序更新 " + release.version + " 下载失败：" + describe(result.error()));
                setAppUpdatePhase(AppUpdatePhase::failed(describeForWindow(result.error())));
                if (done)
                    done();
                return;
            }
            // The completion is handed on, so it runs after the install step and not after the
            // download.
            installDownloadedUpdate(result.value(), release, std::move(done));
        });
}

void TessraAppModel::installDownloadedUpdate(const std::filesystem::path& image, const AppReleaseInfo& release,
                                             Completion done)
{
    // Entered straight from downloading, without passing through idle, so no check or second
    // install can slip in between.
    setAppUpdatePhase(AppUpdatePhase::installing());
    // Mounting and copying run child processes that may take minutes: on a worker.
    runAsync(
        this, [services = m_services, image, release] { return services->installAppUpdate(image, release); },
        [this, version = release.version, done = std::move(done)](AsyncResult<AppUpdateOutcome> result) {
            if (!result.hasValue()) {
                logLine(LogLevel::error, "程序更新 " + version + " 安装失败：" + describe(result.error()));
                setAppUpdatePhase(AppUpdatePhase::failed(describeForWindow(result.error())));
            } else if (result.value().kind == AppUpdateOutcome::Kind::restarting) {
                logLine(LogLevel::info, "程序更新 " + version + " 已安装，正在重启");
                // The phase stays `installing` until the process ends.
                return restartForUpdate();
            } else {
                // Where the image lies is said whether or not a file manager shows it.
                const std::filesystem::path& savedImage = result.value().dmgURL;
                logLine(LogLevel::info, "程序更新 " + version + " 已保存到 " + savedImage.string() + "，需要手动安装");
                // The saved image is shown through the failed phase, which carries a text and
                // leaves the page free for another attempt.
                setAppUpdatePhase(
                    AppUpdatePhase::failed(L10n::format("appUpdate.manualInstall", {L10n::isolated(savedImage.string())})));
                FileManagerReveal().reveal(savedImage);
            }
            if (done)
                done();
        });
}

void TessraAppModel::restartForUpdate()
{
    m_toasts.success(text(L10n::string("appUpdate.restarting")), kToastSeconds);
    // The pause leaves the toast on screen for a moment. It goes through the model's clock, so a
    // test can pass it without waiting.
    m_clock->sleep(this, kRestartPause, [] {
        // The relaunch script waits for this process to end; normal termination runs
        // first, and a process that outlives it by the grace period ends here.
        std::thread([] {
            std::this_thread::sleep_for(kTerminationGrace);
            // Ends the process without running static destructors or exit handlers, which could
            // themselves be what is holding it up.
            std::_Exit(0);
        }).detach();
        QCoreApplication::quit();
    });
}

// Defaults ----------------------------------------------------------------------------

RepositoryConfig TessraAppModel::defaultRepository()
{
    return defaultRepository(processEnvironment(), Bundle::mainInfoDictionary());
}

RepositoryConfig TessraAppModel::defaultRepository(const std::map<std::string, std::string>& environment,
                                                   const nlohmann::json& infoDictionary)
{
    // Three sources in order: the environment variable, the bundle's info dictionary, the build's
    // default. When the variable is set, the dictionary is not consulted.
    std::string location(TessraBuildInfo::defaultAPIBase());
    if (const auto variable = environment.find(std::string(kAPIBaseEnvironmentKey)); variable != environment.end()) {
        location = variable->second;
    } else if (infoDictionary.is_object()) {
        const auto value = infoDictionary.find(kAPIBaseInfoKey);
        // An entry of another type than string is passed over, and the build's default stays.
        if (value != infoDictionary.end() && value->is_string())
            location = value->get<std::string>();
    }
    // The constructor writes this record over the stored one at each start, so a change made here
    // reaches existing installations as well.
    return RepositoryConfig{.id = std::string(kOfficialRepositoryID),
                            .name = L10n::string("app.repository.official"),
                            .kind = RepositoryKind::http,
                            .location = std::move(location),
                            .trust = RepositoryTrust::developer,
                            .enabled = true};
}

const std::vector<std::pair<std::string, std::string>>& TessraAppModel::builtinIconNames()
{
    // Pairs a plug-in id with the base name of its image; loadBuiltinIcons adds the extension. A
    // new built-in plug-in needs a line here to have its icon before any catalogue is fetched.
    static const std::vector<std::pair<std::string, std::string>> names{
        {std::string(SystemInfoPlugin::pluginID), "BuiltinIcon-SystemInfo"},
        {"cn.tessra.plugin.multiapp", "BuiltinIcon-MultiApp"},
        {std::string(LauncherPlugin::pluginID), "BuiltinIcon-Launcher"},
        {std::string(SecurityFixPlugin::pluginID), "BuiltinIcon-SecurityFix"},
        {std::string(AppManagerPlugin::pluginID), "BuiltinIcon-AppManager"},
        {std::string(StorageCleanerPlugin::pluginID), "BuiltinIcon-StorageCleaner"},
    };
    return names;
}

std::map<std::string, std::string> TessraAppModel::loadBuiltinIcons()
{
    // A program that does not run from a bundle starts without these icons, and they are then
    // asked for like any others.
    const std::optional<fs::path> bundle = Bundle::mainBundle();
    if (!bundle)
        return {};
    return loadBuiltinIcons(*bundle / "Contents" / "Resources");
}

std::map<std::string, std::string> TessraAppModel::loadBuiltinIcons(const fs::path& resources)
{
    std::map<std::string, std::string> icons;
    for (const auto& [pluginID, imageName] : builtinIconNames()) {
        // The handler sits inside the loop, so one unreadable image does not cost the others
        // theirs. For the launcher the file read is BuiltinIcon-Launcher.png in the given
        // directory.
        try {
            icons.emplace(pluginID, JSONCoding::readData(resources / (imageName + ".png")));
        } catch (const std::exception&) {
            // A missing image leaves that plug-in without an icon.
        }
    }
    return icons;
}

} // namespace tessra
