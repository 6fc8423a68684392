#pragma once

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "Tessra/Model/AppModelServices.h"
#include "Tessra/Model/ModelClock.h"
#include "TessraCore/Foundation/LogLevel.h"
#include "TessraCore/Foundation/Uuid.h"
#include "TessraCore/Update/AppUpdatePhase.h"

#include <nlohmann/json.hpp>

#include <QObject>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessra {

template <class T>
class AsyncResult;

/// The main program's model: what the pages show (selection, installed plug-ins, sidebar
/// entries, catalogue, icons, updates, busy plug-ins and their progress, the sheets'
/// requests, toasts, the account and the program's own update) and the operations that
/// change it. It owns the plug-in services for the program's life.
///
/// Main thread only: every member is read and written there, each with its own change
/// signal, emitted only when the value really changes. Every service call after
/// creation runs on a worker and its result comes back through the main queue (but the
/// update's system-version test, a comparison of two numbers). One
/// operation per plug-in at a time: while one runs, the plug-in is in `busy()` and
/// further operations on it are ignored.
class TessraAppModel final : public QObject {
    Q_OBJECT

public:
    /// The page the main window shows.
    struct Selection final {
        enum class Page { home, market, manager, account, tool };

        Page page = Page::home;
        /// The plug-in of a `tool` page; empty otherwise.
        std::string pluginID;

        [[nodiscard]] static Selection tool(std::string pluginID) { return {Page::tool, std::move(pluginID)}; }
        friend bool operator==(const Selection&, const Selection&) = default;
    };

    /// The plug-in whose install sheet is shown, by its catalogue id (never its slug).
    struct InstallRequest final {
        std::string id;
        friend bool operator==(const InstallRequest&, const InstallRequest&) = default;
    };

    /// The capabilities an install or update waits for the user to approve.
    struct PermissionRequest final {
        /// New for every request, so each one presents the sheet anew.
        Uuid id;
        std::string pluginID;
        /// The plug-in's name for the sheet.
        std::string name;
        /// The version the install asked for; none for an update.
        std::optional<std::string> version;
        /// One row per capability to approve, in the order shown.
        std::vector<PluginPermissionDeclaration> permissions;
        bool isUpdate = false;

        friend bool operator==(const PermissionRequest&, const PermissionRequest&) = default;
    };

    /// Where the device-code sign-in stands.
    struct DeviceLoginState final {
        enum class Kind {
            idle, ///< no sign-in in progress
            requesting, ///< the device-code request is on its way
            waiting, ///< a code is shown and polled for
            failed, ///< the last attempt failed, with `message`
        };

        Kind kind = Kind::idle;
        std::string message;

        [[nodiscard]] static DeviceLoginState idle() { return {}; }
        [[nodiscard]] static DeviceLoginState requesting() { return {Kind::requesting, {}}; }
        [[nodiscard]] static DeviceLoginState waiting() { return {Kind::waiting, {}}; }
        [[nodiscard]] static DeviceLoginState failed(std::string message) { return {Kind::failed, std::move(message)}; }
        friend bool operator==(const DeviceLoginState&, const DeviceLoginState&) = default;
    };

    /// Makes the services with the default repository; runs steps that need the main thread.
    using ServicesFactory = std::function<std::unique_ptr<AppModelServices>(const RepositoryConfig& defaultRepository)>;
    /// Called on the main thread when an operation has ended.
    using Completion = std::function<void()>;

    /// While a refresh stores icons, `iconsChanged` comes at most this often; the last
    /// icon is announced at once, before `isRefreshing` turns false.
    static constexpr auto kIconsAnnouncementInterval = std::chrono::milliseconds(16);
    /// How long the model's toasts stay.
    static constexpr double kToastSeconds = 3.0;
    /// The shortest wait between two polls of a device code.
    static constexpr auto kShortestPollInterval = std::chrono::seconds(2);
    /// Bounds of ours on what the service asks for: a longer poll interval or code
    /// lifetime is cut to these, so no wait or deadline can overflow.
    static constexpr auto kLongestPollInterval = std::chrono::seconds(300);
    static constexpr auto kLongestCodeLifetime = std::chrono::hours(24);
    /// The channel of the program's own releases.
    static constexpr std::string_view kReleaseChannel = "stable";
    /// Between the restart toast and the request to quit.
    static constexpr auto kRestartPause = std::chrono::milliseconds(600);
    /// How long normal termination may take before the process ends itself.
    static constexpr auto kTerminationGrace = std::chrono::milliseconds(1500);

    /// The program's model: the container started (plug-ins active when this returns),
    /// the default repository written, the lists and built-in icons read.
    explicit TessraAppModel(QObject* parent = nullptr);
    /// The same over the services `makeServices` starts.
    explicit TessraAppModel(const ServicesFactory& makeServices, QObject* parent = nullptr);
    ~TessraAppModel() override;

    // State
    [[nodiscard]] const Selection& selection() const noexcept { return m_selection; }
    void setSelection(Selection selection);
    [[nodiscard]] const std::vector<PluginInstallation>& installed() const noexcept { return m_installed; }
    [[nodiscard]] const std::vector<NavigationEntry>& navigationEntries() const noexcept { return m_navigationEntries; }
    [[nodiscard]] const std::vector<CatalogPluginSource>& market() const noexcept { return m_market; }
    /// The enabled repositories left out of `market` because their catalogue failed, in list
    /// order; they change with `market`.
    [[nodiscard]] const std::vector<RepositoryFailure>& repositoryFailures() const noexcept
    {
        return m_repositoryFailures;
    }
    /// Image bytes by plug-in id.
    [[nodiscard]] const std::map<std::string, std::string>& icons() const noexcept { return m_icons; }
    [[nodiscard]] const std::vector<PluginUpdate>& updates() const noexcept { return m_updates; }
    /// The plug-ins an operation runs for.
    [[nodiscard]] const std::set<std::string>& busy() const noexcept { return m_busy; }
    /// The progress text of each plug-in being installed or updated.
    [[nodiscard]] const std::map<std::string, std::string>& progress() const noexcept { return m_progress; }
    [[nodiscard]] bool isRefreshing() const noexcept { return m_isRefreshing; }
    [[nodiscard]] const std::optional<PermissionRequest>& permissionRequest() const noexcept { return m_permissionRequest; }
    /// The permission sheet clears it when cancelled.
    void setPermissionRequest(std::optional<PermissionRequest> request);
    [[nodiscard]] const std::optional<PluginInstallation>& logPlugin() const noexcept { return m_logPlugin; }
    void setLogPlugin(std::optional<PluginInstallation> plugin);
    [[nodiscard]] const std::optional<InstallRequest>& installRequest() const noexcept { return m_installRequest; }
    void setInstallRequest(std::optional<InstallRequest> request);
    [[nodiscard]] const std::optional<AccountUser>& accountUser() const noexcept { return m_accountUser; }
    [[nodiscard]] const std::optional<AccountProfile>& accountProfile() const noexcept { return m_accountProfile; }
    /// True while `refreshAccount` waits for the profile.
    [[nodiscard]] bool accountLoading() const noexcept { return m_accountLoading; }
    /// The code being shown.
    [[nodiscard]] const std::optional<DeviceCodeChallenge>& deviceChallenge() const noexcept { return m_deviceChallenge; }
    [[nodiscard]] const DeviceLoginState& deviceLoginState() const noexcept { return m_deviceLoginState; }
    /// Whether a poll loop was started and not cleared since (a finished one counts
    /// until the next start, cancel or sign-out).
    [[nodiscard]] bool hasDevicePollTask() const noexcept { return m_devicePollTask != nullptr; }
    /// The newer release the last successful check found.
    [[nodiscard]] const std::optional<AppReleaseInfo>& appUpdate() const noexcept { return m_appUpdate; }
    [[nodiscard]] const AppUpdatePhase& appUpdatePhase() const noexcept { return m_appUpdatePhase; }
    /// Presents the program-update sheet; the window and the sheet set and clear it.
    [[nodiscard]] bool showAppUpdateSheet() const noexcept { return m_showAppUpdateSheet; }
    void setShowAppUpdateSheet(bool show);

    [[nodiscard]] TessraToastCenter& toasts() noexcept { return m_toasts; }
    [[nodiscard]] AppModelServices& services() const noexcept { return *m_services; }
    /// The clock of the sign-in's polls and the restart's pause; tests set their own
    /// before they start anything timed.
    void setClock(std::shared_ptr<ModelClock> clock);

    /// How long a code lives for the model: its `expiresIn`, at least 0 and at most
    /// `kLongestCodeLifetime`.
    [[nodiscard]] static std::chrono::seconds codeLifetime(const DeviceCodeChallenge& challenge) noexcept;
    /// The wait between two polls: the code's `interval`, at least 2 s and at most
    /// `kLongestPollInterval`.
    [[nodiscard]] static std::chrono::seconds pollInterval(const DeviceCodeChallenge& challenge) noexcept;

    // Lookups: the first element with exactly that id.
    [[nodiscard]] std::optional<PluginInstallation> installation(std::string_view pluginID) const;
    [[nodiscard]] std::optional<PluginUpdate> update(std::string_view pluginID) const;
    [[nodiscard]] std::optional<CatalogPluginSource> marketEntry(std::string_view pluginID) const;
    [[nodiscard]] std::optional<NavigationEntry> navigationEntry(std::string_view pluginID) const;
    /// The name an install of `entry` offers the plug-in under, the one every page shows
    /// before installing and the installed package must carry: the manifest name of
    /// `version`, else of the latest stable version; the entry's own name when it lists neither.
    [[nodiscard]] static std::string offeredName(const CatalogPluginSource& entry,
                                                 const std::optional<std::string>& version);

    /// Brings `market`, `updates` and `icons` up to date (with `force`, every repository
    /// fetched anew and every icon again). Returns at once when a refresh runs already.
    /// Icons are asked for in list order, one at a time, on one worker; they are stored
    /// as they come, announced by one `iconsChanged` per batch.
    void refresh(bool force, Completion done = {});
    /// Shows the market and the install sheet of the plug-in with that slug or id, or a
    /// toast when none is offered. An empty market is filled first: by the refresh that
    /// runs, or by a new one.
    void openPlugin(const std::string& idOrSlug, Completion done = {});
    /// Reads `installed`, then `navigationEntries`, again.
    void reloadLists(Completion done = {});

    // Plug-in operations; each ignores a plug-in with an operation running.
    void install(const CatalogPluginSource& entry, const std::optional<std::string>& version, Completion done = {});
    /// Ends with the catalogue refreshed; a refusal for want of grants becomes `permissionRequest`.
    void install(const std::string& pluginID, const std::optional<std::string>& version, bool approved,
                 Completion done = {});
    void update(const PluginInstallation& record, Completion done = {});
    void update(const std::string& pluginID, bool approved, Completion done = {});
    /// Every compatible update of `updates`, as it stands now, one after another.
    void updateAll(Completion done = {});
    /// Closes the request and starts its install or update with approval.
    void approvePermissionRequest(const PermissionRequest& request);
    /// A request with one row for each id of `missing`: the declarations of the installed
    /// manifest (updates), then those of the version the repositories resolve, then bare
    /// rows for the ids neither declares.
    void makePermissionRequest(const std::string& pluginID, const std::optional<std::string>& version,
                               const std::vector<std::string>& missing, bool isUpdate,
                               std::function<void(PermissionRequest)> done);
    void setEnabled(const PluginInstallation& record, bool enabled, Completion done = {});
    void rollback(const PluginInstallation& record, Completion done = {});
    void uninstall(const PluginInstallation& record, bool purgeData, Completion done = {});
    void setUpdatePolicy(UpdatePolicy policy, const PluginInstallation& record, Completion done = {});

    // Account
    /// Drops the sign-in under way, then asks for a new code and polls for it.
    void startSignIn();
    /// Abandons the sign-in: no code, idle, no message. A success the account client
    /// had already stored is still applied.
    void cancelSignIn();
    /// Forgets the session; a poll still under way is dropped whatever it brings.
    void signOut();
    /// Reads the profile again; with no session, clears the user and asks nothing.
    void refreshAccount(Completion done = {});

    // The program's own update; both do nothing while a check, download or install runs.
    /// Looks for a newer release; only a check the user asked for shows its outcome.
    void checkForAppUpdate(bool userInitiated, Completion done = {});
    /// Downloads and installs `appUpdate`: restarts the program, or shows the user the
    /// image to install by hand. `done` is not called once the program quits.
    void installAppUpdate(Completion done = {});

    /// The repository the program's own service offers: id "official", the base address
    /// of the process environment and the main bundle.
    [[nodiscard]] static RepositoryConfig defaultRepository();
    /// The same over a given environment and information dictionary: "TESSRA_API_BASE"
    /// when set, even empty; else a text "TessraAPIBaseURL"; else the build's address.
    [[nodiscard]] static RepositoryConfig defaultRepository(const std::map<std::string, std::string>& environment,
                                                            const nlohmann::json& infoDictionary);
    /// Built-in plug-in id to the name of its PNG image among the program's resources.
    [[nodiscard]] static const std::vector<std::pair<std::string, std::string>>& builtinIconNames();
    /// The built-in icons of the main bundle's resources.
    [[nodiscard]] static std::map<std::string, std::string> loadBuiltinIcons();
    /// The built-in icons found in `resources`; a missing or unreadable image is left out.
    [[nodiscard]] static std::map<std::string, std::string> loadBuiltinIcons(const std::filesystem::path& resources);

signals:
    void selectionChanged();
    void installedChanged();
    void navigationEntriesChanged();
    void marketChanged();
    void iconsChanged();
    void updatesChanged();
    void busyChanged();
    void progressChanged();
    void isRefreshingChanged();
    void permissionRequestChanged();
    void logPluginChanged();
    void installRequestChanged();
    void accountUserChanged();
    void accountProfileChanged();
    void accountLoadingChanged();
    void deviceChallengeChanged();
    void deviceLoginStateChanged();
    void devicePollTaskChanged();
    void appUpdateChanged();
    void appUpdatePhaseChanged();
    void showAppUpdateSheetChanged();

private:
    template <class T>
    void assign(T& member, T value, void (TessraAppModel::*changed)());

    /// Marks the plug-in busy; false when an operation runs for it already.
    [[nodiscard]] bool beginOperation(const std::string& pluginID);
    void endOperation(const std::string& pluginID);
    void setProgressText(const std::string& pluginID, std::string text);
    [[nodiscard]] InstallProgressHandler progressBridge(const std::string& pluginID);
    /// The end of an install or update, whatever became of it.
    void finishInstallOrUpdate(const std::string& pluginID, const std::optional<std::string>& version, bool isUpdate,
                               const std::optional<PluginInstallation>& record, std::exception_ptr error,
                               Completion done);
    void installOrUpdate(const std::string& pluginID, const std::optional<std::string>& version, bool isUpdate,
                         bool approved, Completion done);
    /// Runs `work` on a worker for a plug-in that is free, then `succeeded` with its result
    /// or an error toast; then the plug-in is free again and the lists are read.
    template <class Work, class Succeeded>
    void operate(const std::string& pluginID, Completion done, Work work, Succeeded succeeded);
    void showError(std::exception_ptr error);
    /// Writes `line` to the program's log, when the services have one. Never a token or code.
    void logLine(LogLevel level, const std::string& line) const;
    void refreshUpdates(bool force, std::vector<CatalogPluginSource> market, Completion done);
    struct IconFetch;
    /// Asks for the icons of `market` on a worker and stores them as they come; ends the refresh.
    void fetchIcons(bool force, std::vector<CatalogPluginSource> market, Completion done);
    /// Stores the icons that have come since the last take.
    void takeIcons(const std::shared_ptr<IconFetch>& fetch);
    /// Emits `iconsChanged` for icons stored and not yet announced, now or when the interval has passed.
    void announceIconsSoon();
    void announceIcons();
    void endRefresh(std::exception_ptr error, Completion done);
    void searchMarket(const std::string& idOrSlug);
    void updateNext(std::shared_ptr<std::vector<std::string>> pending, Completion done);

    struct DevicePoll;
    void signIn(std::uint64_t attempt);
    void startDevicePolling(const DeviceCodeChallenge& challenge);
    /// Ends the poll loop; `bySignOut` makes it drop whatever its request brings.
    void cancelDevicePoll(bool bySignOut);
    void setDevicePollTask(std::shared_ptr<DevicePoll> task);
    void pollAgain(const std::shared_ptr<DevicePoll>& poll);
    void sendPoll(const std::shared_ptr<DevicePoll>& poll);
    void receivePoll(const std::shared_ptr<DevicePoll>& poll, AsyncResult<AuthResult>& result);
    void applySignIn(const AccountUser& user);
    void setDeviceLoginState(DeviceLoginState state);
    void setAccountUser(std::optional<AccountUser> user);
    void setAccountProfile(std::optional<AccountProfile> profile);
    void setAppUpdatePhase(AppUpdatePhase phase);
    [[nodiscard]] bool appUpdateBusy() const noexcept;
    void downloadAppUpdate(const AppReleaseInfo& release, Completion done);
    void installDownloadedUpdate(const std::filesystem::path& image, const AppReleaseInfo& release, Completion done);
    void restartForUpdate();

    /// Shared with work on the workers, so a call under way never outlives them.
    std::shared_ptr<AppModelServices> m_services;
    TessraToastCenter m_toasts;
    std::shared_ptr<ModelClock> m_clock = ModelClock::system();

    Selection m_selection;
    std::vector<PluginInstallation> m_installed;
    std::vector<NavigationEntry> m_navigationEntries;
    std::vector<CatalogPluginSource> m_market;
    std::vector<RepositoryFailure> m_repositoryFailures;
    /// The error of the running forced refresh's `refreshAll`, shown when the refresh ends.
    std::exception_ptr m_refreshFailure;
    std::map<std::string, std::string> m_icons;
    std::vector<PluginUpdate> m_updates;
    std::set<std::string> m_busy;
    std::map<std::string, std::string> m_progress;
    bool m_isRefreshing = false;
    std::optional<PermissionRequest> m_permissionRequest;
    std::optional<PluginInstallation> m_logPlugin;
    std::optional<InstallRequest> m_installRequest;
    std::optional<AccountUser> m_accountUser;
    std::optional<AccountProfile> m_accountProfile;
    bool m_accountLoading = false;
    std::optional<DeviceCodeChallenge> m_deviceChallenge;
    DeviceLoginState m_deviceLoginState;
    std::shared_ptr<DevicePoll> m_devicePollTask;
    /// Advanced by every start, cancel and completion of a sign-in and by sign-out: a
    /// code requested before is no longer shown when it arrives.
    std::uint64_t m_signInAttempt = 0;
    /// Advanced by every sign-out: a profile loaded before it is not shown.
    std::uint64_t m_sessionGeneration = 0;
    /// Sign-outs whose call to the account client has not ended yet.
    int m_pendingSignOuts = 0;
    std::optional<AppReleaseInfo> m_appUpdate;
    AppUpdatePhase m_appUpdatePhase;
    bool m_showAppUpdateSheet = false;

    /// Run when the refresh under way ends.
    std::vector<Completion> m_refreshWaiters;
    /// The icon requests of the refresh under way; letting go of it ends them.
    std::shared_ptr<IconFetch> m_iconFetch;
    /// Icons stored since the last `iconsChanged`.
    bool m_iconsUnannounced = false;
    bool m_iconsAnnouncementScheduled = false;
    std::chrono::steady_clock::time_point m_lastIconsAnnouncement;
};

} // namespace tessra
