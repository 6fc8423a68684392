#pragma once

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInspection.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateDetection.h"
#include "TessraCore/Foundation/RawValue.h"
#include "TessraCore/Foundation/Uuid.h"
#include "TessraCore/Package/Capability.h"
#include "TessraCore/Package/PluginPermissionDeclaration.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QDialog;
class QScrollArea;
class QVBoxLayout;

namespace tessra {

class MultiAppPermissionBanner;
class MultiAppService;
class MultiAppStatusBar;
class PageToolbar;
class SheetSlot;
class TessraAppModel;
class TessraGlassIconButton;
class TessraGlassSegmentedControl;
class TessraGlassTextField;

/// The page of the built-in multi-app plug-in: a tab picker, one action button and a
/// search field in the tool page's toolbar row; the permission banner and the selected
/// tab in a scroll area; the status bar; its own toasts; and the hosts of the create and
/// backups sheets and the rename and delete dialogs.
///
/// It does its work through a `MultiAppService` of its own. All state is read and written
/// on the main thread; background work gets the service by value and reports through
/// `runAsync`, so a result that arrives after the page has gone is dropped. Nothing runs
/// before the page is first shown.
class MultiAppView final : public QWidget {
    Q_OBJECT

public:
    enum class Tab { library, instances, updates, diagnosis };

    /// A wish for the create sheet; a new one for every request.
    struct CreateRequest {
        Uuid id;
        MultiAppApplication application;
    };
    /// The instance whose backups the backups sheet shows.
    struct BackupTarget {
        MultiAppInstance instance;
    };

    /// How often the running states are asked while the instances tab is shown.
    static constexpr std::chrono::milliseconds kPollingInterval{5000};

    /// A page on the multi-app data directory of the model's data root. Its toolbar items go
    /// to the trailing end of `toolbar`, which must outlive the page's use of it (the tool
    /// page's row); without one the page makes a row of its own.
    MultiAppView(TessraAppModel* model, PageToolbar* toolbar, QWidget* parent = nullptr);
    /// A page over `service` (tests).
    MultiAppView(TessraAppModel* model, std::shared_ptr<MultiAppService> service, PageToolbar* toolbar,
                 QWidget* parent = nullptr);
    ~MultiAppView() override;

    // State.
    /// The program's model; null once it has gone.
    [[nodiscard]] TessraAppModel* model() const noexcept;
    [[nodiscard]] const std::shared_ptr<MultiAppService>& service() const noexcept { return m_service; }
    [[nodiscard]] const std::vector<MultiAppApplication>& applications() const noexcept { return m_applications; }
    [[nodiscard]] const std::vector<MultiAppInstance>& instances() const noexcept { return m_instances; }
    [[nodiscard]] const std::vector<MultiAppUpdateDetection>& detections() const noexcept { return m_detections; }
    [[nodiscard]] Tab selectedTab() const noexcept { return m_selectedTab; }
    [[nodiscard]] const QString& searchText() const noexcept { return m_searchText; }
    [[nodiscard]] bool isScanning() const noexcept { return m_isScanning; }
    /// The message of the newest operation still running; none when all have ended.
    [[nodiscard]] std::optional<QString> busyMessage() const;
    [[nodiscard]] TessraToastCenter& toasts() noexcept { return m_toasts; }
    [[nodiscard]] const std::optional<CreateRequest>& createRequest() const noexcept { return m_createRequest; }
    [[nodiscard]] const std::optional<BackupTarget>& backupTarget() const noexcept { return m_backupTarget; }
    [[nodiscard]] const std::optional<MultiAppInspection>& inspection() const noexcept { return m_inspection; }
    [[nodiscard]] const std::optional<MultiAppApplication>& inspectedApplication() const noexcept
    {
        return m_inspectedApplication;
    }
    [[nodiscard]] const std::optional<MultiAppInstance>& renameTarget() const noexcept { return m_renameTarget; }
    [[nodiscard]] const QString& renameText() const noexcept { return m_renameText; }
    [[nodiscard]] const std::optional<MultiAppInstance>& pendingRemove() const noexcept { return m_pendingRemove; }
    [[nodiscard]] const std::set<Uuid>& runningIDs() const noexcept { return m_runningIDs; }
    [[nodiscard]] bool isRefreshingRunning() const noexcept { return m_isRefreshingRunning; }
    [[nodiscard]] const std::optional<MultiAppDate>& lastScanAt() const noexcept { return m_lastScanAt; }
    /// Whether the newest diagnosis is still running.
    [[nodiscard]] bool isInspecting() const noexcept { return m_runningInspection.has_value(); }
    /// The scroll area the tabs' lists follow to build their rows lazily.
    [[nodiscard]] QScrollArea* scrollArea() const noexcept { return m_scroll; }
    /// Running-state refreshes that have ended since the page was made (tests).
    [[nodiscard]] int finishedRunningRefreshes() const noexcept { return m_finishedRunningRefreshes; }

    void setSelectedTab(Tab tab);
    void setSearchText(const QString& text);
    void setBackupTarget(std::optional<BackupTarget> target);
    void setRenameTarget(std::optional<MultiAppInstance> instance);
    void setRenameText(const QString& text);
    void setPendingRemove(std::optional<MultiAppInstance> instance);
    /// The time between two running-state refreshes (tests shorten it).
    void setPollingInterval(std::chrono::milliseconds interval);

    // Operations.
    /// Reads the stored lists, refreshes the running states, then scans when nothing is
    /// stored and the scan is allowed, else checks for updates. Each showing runs it.
    void initialLoad();
    /// Reads the stored lists again and refreshes the running states.
    void reload();
    /// Scans the default folders in the background; nothing while a scan runs or without
    /// "applications.inspect".
    void startScan();
    /// Compares the instances with their applications in the background; without
    /// "applications.inspect" or without instances the detections are emptied at once.
    /// Only the newest check's result is kept.
    void startUpdateCheck();
    /// Asks which instances run, in the background; at most one refresh at a time.
    void refreshRunningStates();
    /// Shows `message` while `work` runs in the background; on success the toast
    /// "notify.completed", a reload and an update check, on failure the error's toast.
    void runBusy(const QString& message, std::function<void()> work);
    /// The create sheet made the instance of `requestID`: closes that sheet (not a newer
    /// one), reports, reloads and checks for updates.
    void instanceCreated(const Uuid& requestID);
    /// The backups sheet changed the backups: reports and reloads; the sheet stays.
    void backupsChanged();
    /// Inspects `application` in the background; the newest request's report is shown by
    /// the diagnosis tab, which is selected when it arrives.
    void diagnose(const MultiAppApplication& application);
    /// Inspects the diagnosed application again; nothing while none is.
    void rediagnose();

    // Instance actions: busy runs of the service, the gated ones refused with a toast
    // without "applications.modify-copy".
    /// Whether `instance` is a clone copied without an identity of its own.
    [[nodiscard]] static bool isLegacyClone(const MultiAppInstance& instance) noexcept;
    void startInstance(const MultiAppInstance& instance);
    void stopInstance(const MultiAppInstance& instance);
    void beginRename(const MultiAppInstance& instance);
    /// Renames the rename dialog's instance to the text as typed; nothing without one.
    void confirmRename();
    void showBackups(const MultiAppInstance& instance);
    void rollback(const MultiAppInstance& instance);
    void rebundle(const MultiAppInstance& instance);
    void addToLaunchpad(const MultiAppInstance& instance);
    void removeFromLaunchpad(const MultiAppInstance& instance);
    /// Shows the instance folder in the file manager, only when it is an existing folder.
    void revealInFinder(const MultiAppInstance& instance);
    void askRemove(const MultiAppInstance& instance);
    void removeInstance(const MultiAppInstance& instance, bool keepData);

    // The capability gate.
    /// Whether the multi-app plug-in holds every capability of `required`, asked of the
    /// permission manager now. An empty list holds; without a container nothing is held.
    [[nodiscard]] bool hasCapabilities(const std::vector<Capability>& required) const;
    /// The plug-in's declarations still waiting for a grant, high risk first.
    [[nodiscard]] std::vector<PluginPermissionDeclaration> pendingPermissions() const;
    /// Grants the pending permissions, has the model read its lists again and loads.
    void grantMissingPermissions();
    /// Opens the create sheet for `application`, or refuses with a toast without both
    /// "applications.inspect" and "applications.modify-copy".
    void requestCreate(const MultiAppApplication& application);
    /// The engine the create sheet starts with: the recommended one when it is among the
    /// supported engines (virtualized left out), else the first of them, else isolated.
    [[nodiscard]] MultiAppEngine initialEngine(const MultiAppApplication& application) const;

signals:
    /// The applications, instances, detections or the last scan date changed.
    void listsChanged();
    void runningStatesChanged();
    void busyChanged();
    void selectedTabChanged();
    void searchTextChanged();
    void inspectionChanged();
    /// The gates were evaluated again (the grants may have changed).
    void gatesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// One operation under way and its busy message.
    struct Operation {
        std::uint64_t token = 0;
        QString message;
    };

    void build(PageToolbar* toolbar);
    void buildToolbar(PageToolbar* toolbar);
    void buildSheets();
    void showTab();
    [[nodiscard]] QWidget* makeTab(Tab tab);
    [[nodiscard]] QDialog* makeCreateSheet(QWidget* window);
    [[nodiscard]] QDialog* makeBackupsSheet(QWidget* window);
    [[nodiscard]] QDialog* makeRenameDialog(QWidget* window);
    [[nodiscard]] QDialog* makeDeleteDialog(QWidget* window);

    /// The banner and the gated controls, from the permission manager now.
    void evaluateGates();
    void refreshToolbarButton();
    void refreshStatusBar();
    void toolbarButtonClicked();
    void updatePolling();
    void inspect(const MultiAppApplication& application, bool selectDiagnosis);
    void setCreateRequest(std::optional<CreateRequest> request);

    /// A busy run of `work` on the instance, formatted `busyKey` as its message.
    void runOnInstance(const char* busyKey, const MultiAppInstance& instance,
                       std::function<void(MultiAppService&, const Uuid&)> work);
    void runGatedOnInstance(const char* busyKey, const MultiAppInstance& instance,
                            std::function<void(MultiAppService&, const Uuid&)> work);

    [[nodiscard]] std::uint64_t beginOperation(const QString& message);
    void endOperation(std::uint64_t token);
    void showError(std::exception_ptr error);

    QPointer<TessraAppModel> m_model;
    const std::shared_ptr<MultiAppService> m_service;

    std::vector<MultiAppApplication> m_applications;
    std::vector<MultiAppInstance> m_instances;
    std::vector<MultiAppUpdateDetection> m_detections;
    Tab m_selectedTab = Tab::library;
    QString m_searchText;
    bool m_isScanning = false;
    TessraToastCenter m_toasts;
    std::optional<CreateRequest> m_createRequest;
    std::optional<BackupTarget> m_backupTarget;
    std::optional<MultiAppInspection> m_inspection;
    std::optional<MultiAppApplication> m_inspectedApplication;
    std::optional<MultiAppInstance> m_renameTarget;
    QString m_renameText;
    std::optional<MultiAppInstance> m_pendingRemove;
    std::set<Uuid> m_runningIDs;
    bool m_isRefreshingRunning = false;
    std::optional<MultiAppDate> m_lastScanAt;

    std::vector<Operation> m_operations;
    std::uint64_t m_nextOperation = 0;
    /// The number of the newest update check; an older one's result is dropped.
    std::uint64_t m_updateCheck = 0;
    std::uint64_t m_inspectionRequest = 0;
    std::optional<std::uint64_t> m_runningInspection;
    int m_finishedRunningRefreshes = 0;
    QTimer m_polling;

    QScrollArea* m_scroll = nullptr;
    MultiAppPermissionBanner* m_banner = nullptr;
    QVBoxLayout* m_tabColumn = nullptr;
    QWidget* m_tab = nullptr;
    MultiAppStatusBar* m_statusBar = nullptr;
    QPointer<TessraGlassSegmentedControl> m_tabPicker;
    QPointer<TessraGlassIconButton> m_toolbarButton;
    QPointer<TessraGlassTextField> m_searchField;
    SheetSlot* m_createSheet = nullptr;
    SheetSlot* m_backupsSheet = nullptr;
    SheetSlot* m_renameDialog = nullptr;
    SheetSlot* m_deleteDialog = nullptr;
};

template <>
struct RawValueTable<MultiAppView::Tab> {
    static constexpr std::array entries{
        RawValueEntry<MultiAppView::Tab>{MultiAppView::Tab::library, "library"},
        RawValueEntry<MultiAppView::Tab>{MultiAppView::Tab::instances, "instances"},
        RawValueEntry<MultiAppView::Tab>{MultiAppView::Tab::updates, "updates"},
        RawValueEntry<MultiAppView::Tab>{MultiAppView::Tab::diagnosis, "diagnosis"},
    };
};

} // namespace tessra
