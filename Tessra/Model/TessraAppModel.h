#pragma once

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "Tessra/Model/AppModelServices.h"
#include "TessraCore/Foundation/Uuid.h"

#include <nlohmann/json.hpp>

#include <QObject>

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

class AppUpdateService;

/// The main program's model: what the pages show (selection, installed plug-ins, sidebar
/// entries, catalogue, icons, updates, busy plug-ins and their progress, the sheets'
/// requests, toasts) and the operations that change it. It owns the plug-in services
/// for the program's life.
///
/// Main thread only: every member is read and written there, each with its own change
/// signal, emitted only when the value really changes. Every service call after
/// creation runs on a worker and its result comes back through the main queue. One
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

    /// Makes the services with the default repository; runs steps that need the main thread.
    using ServicesFactory = std::function<std::unique_ptr<AppModelServices>(const RepositoryConfig& defaultRepository)>;
    /// Called on the main thread when an operation has ended.
    using Completion = std::function<void()>;

    /// How long the model's toasts stay.
    static constexpr double kToastSeconds = 3.0;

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

    [[nodiscard]] TessraToastCenter& toasts() noexcept { return m_toasts; }
    [[nodiscard]] AppModelServices& services() const noexcept { return *m_services; }
    /// The program's updater, made on first use.
    [[nodiscard]] AppUpdateService& appUpdater();

    // Lookups: the first element with exactly that id.
    [[nodiscard]] std::optional<PluginInstallation> installation(std::string_view pluginID) const;
    [[nodiscard]] std::optional<PluginUpdate> update(std::string_view pluginID) const;
    [[nodiscard]] std::optional<CatalogPluginSource> marketEntry(std::string_view pluginID) const;
    [[nodiscard]] std::optional<NavigationEntry> navigationEntry(std::string_view pluginID) const;

    /// Brings `market`, `updates` and `icons` up to date (with `force`, every repository
    /// fetched anew and every icon again). Returns at once when a refresh runs already.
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
    void refreshUpdates(bool force, std::vector<CatalogPluginSource> market, Completion done);
    void fetchIcons(bool force, std::shared_ptr<const std::vector<CatalogPluginSource>> market, std::size_t next,
                    Completion done);
    void endRefresh(std::exception_ptr error, Completion done);
    void searchMarket(const std::string& idOrSlug);
    void updateNext(std::shared_ptr<std::vector<std::string>> pending, Completion done);

    /// Shared with work on the workers, so a call under way never outlives them.
    std::shared_ptr<AppModelServices> m_services;
    TessraToastCenter m_toasts;
    std::unique_ptr<AppUpdateService> m_appUpdater;

    Selection m_selection;
    std::vector<PluginInstallation> m_installed;
    std::vector<NavigationEntry> m_navigationEntries;
    std::vector<CatalogPluginSource> m_market;
    std::map<std::string, std::string> m_icons;
    std::vector<PluginUpdate> m_updates;
    std::set<std::string> m_busy;
    std::map<std::string, std::string> m_progress;
    bool m_isRefreshing = false;
    std::optional<PermissionRequest> m_permissionRequest;
    std::optional<PluginInstallation> m_logPlugin;
    std::optional<InstallRequest> m_installRequest;
    std::optional<AccountUser> m_accountUser;

    /// Run when the refresh under way ends.
    std::vector<Completion> m_refreshWaiters;
};

} // namespace tessra
