/*
 * Shows the multi-app page: a toolbar, a permission banner, one tab at a time, a status bar and
 * four sheets or dialogs. The page owns the state the tabs share, such as the application,
 * instance and detection lists, the running IDs and the latest inspection, and announces changes
 * to it through signals. Slow work goes through `runAsync` with its own hold on the service, and
 * its completion stores the result, refreshes the bars and emits. An action on an instance passes
 * through `runBusy`, which on success reloads the lists, then checks for updates, then evaluates
 * the gates; the check reads the reloaded instances, so that order matters.
 */
#include "Tessra/Pages/MultiApp/MultiAppView.h"

#include "InterfaceKit/TessraUI/TessraToastOverlay.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/PageRules.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/MultiApp/MultiAppBackupsSheet.h"
#include "Tessra/Pages/MultiApp/MultiAppCreateSheet.h"
#include "Tessra/Pages/MultiApp/MultiAppDeleteDialog.h"
#include "Tessra/Pages/MultiApp/MultiAppDiagnosisTab.h"
#include "Tessra/Pages/MultiApp/MultiAppInstancesTab.h"
#include "Tessra/Pages/MultiApp/MultiAppLibraryTab.h"
#include "Tessra/Pages/MultiApp/MultiAppPermissionBanner.h"
#include "Tessra/Pages/MultiApp/MultiAppRenameDialog.h"
#include "Tessra/Pages/MultiApp/MultiAppStatusBar.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppUpdatesTab.h"
#include "Tessra/Window/SheetSlot.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "Platform/Workspace.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/TessraServices.h"

#include <QDialog>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>

namespace tessra {
namespace {

using PageRules::kToolPagePadding;
constexpr int kContentSpacing = 18;
constexpr int kTabSpacing = 12;
constexpr int kToolbarButtonSize = 28;
constexpr int kSearchWidth = 200;
constexpr double kToastSeconds = 3;

// The raw value serves as the picker's option value and is turned back into a tab by
// `fromRawValue`, so both directions must use the same text.
QString rawText(MultiAppView::Tab tab)
{
    // The length is passed explicitly, so the conversion does not depend on a terminating null
    // after the raw value.
    return QString::fromLatin1(rawValue(tab).data(), static_cast<qsizetype>(rawValue(tab).size()));
}

} // namespace

// The model must not be null here: its services are read to make the service before any
// constructor body runs.
MultiAppView::MultiAppView(TessraAppModel* model, PageToolbar* toolbar, QWidget* parent)
    : MultiAppView(model, std::make_shared<MultiAppService>(model->services().paths()), toolbar, parent)
{
}

// The service is held by shared pointer because background work takes copies of it and may outlast
// the page.
MultiAppView::MultiAppView(TessraAppModel* model, std::shared_ptr<MultiAppService> service, PageToolbar* toolbar,
                           QWidget* parent)
    : QWidget(parent), m_model(model), m_service(std::move(service))
{
    setObjectName(QStringLiteral("toolPage.multiApp"));
    build(toolbar);
    // This only sets the interval. The timer is started by `updatePolling`, once the instances tab
    // is selected and the page is visible.
    m_polling.setInterval(kPollingInterval);
    connect(&m_polling, &QTimer::timeout, this, &MultiAppView::refreshRunningStates);
    // Installing or removing a plugin can change which permissions are pending, so the banner and
    // the button are worked out again.
    connect(model, &TessraAppModel::installedChanged, this, &MultiAppView::evaluateGates);
}

MultiAppView::~MultiAppView()
{
    m_polling.stop();
    // The sheets and the tab read the page's state: they go while it is still there.
    delete m_createSheet;
    // Left to the base class, these children would be destroyed only after the page's own members
    // were gone. Deleting a child here also takes it off the parent's list, so it is not deleted
    // twice.
    delete m_backupsSheet;
    delete m_renameDialog;
    delete m_deleteDialog;
    delete m_tab;
}

// MARK: - Layout

void MultiAppView::build(PageToolbar* toolbar)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    toolbar = PageToolbar::givenOrAdded(toolbar, *root);

    auto* scroll = m_scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("multiApp.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window's backdrop shows through, as under every other page.
    scroll->viewport()->setAutoFillBackground(false);
    // Made without a parent because `setWidget` below hands it to the scroll area, which then owns
    // it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("multiApp.content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kToolPagePadding, kToolPagePadding, kToolPagePadding, kToolPagePadding);
    column->setSpacing(kContentSpacing);
    m_banner = new MultiAppPermissionBanner(content);
    // Hidden until `evaluateGates` finds pending permissions, so the banner does not flash up on a
    // page that needs none.
    m_banner->hide();
    connect(m_banner, &MultiAppPermissionBanner::grantRequested, this, &MultiAppView::grantMissingPermissions);
    column->addWidget(m_banner);
    auto* tabHolder = new QWidget(content);
    tabHolder->setObjectName(QStringLiteral("multiApp.tabContent"));
    // Must exist before `showTab` runs: the tabs are put into this layout, and `makeTab` takes its
    // parent widget as theirs.
    m_tabColumn = new QVBoxLayout(tabHolder);
    m_tabColumn->setContentsMargins(0, 0, 0, 0);
    m_tabColumn->setSpacing(kTabSpacing);
    column->addWidget(tabHolder);
    // The stretch takes the spare height, so a short tab stays at the top instead of being spread
    // over the page.
    column->addStretch(1);
    scroll->setWidget(content);
    // Has to come after `setWidget`, which turns background filling on for the widget it is given.
    // Set earlier, it would be undone and the backdrop would be covered.
    content->setAutoFillBackground(false);
    root->addWidget(scroll, 1);

    m_statusBar = new MultiAppStatusBar(this);
    root->addWidget(m_statusBar);
    new TessraToastOverlay(&m_toasts, this, TessraToastEdge::top);

    // The order counts: the status bar exists by now, the toolbar and sheets follow, and the first
    // tab comes last because it is handed a page whose parts should all be in place.
    buildToolbar(toolbar);
    buildSheets();
    showTab();
    refreshStatusBar();
}

void MultiAppView::buildToolbar(PageToolbar* toolbar)
{
    std::vector<TessraGlassSegmentedControl::Option> options;
    for (const Tab tab : allCases<Tab>())
        options.push_back({rawText(tab), MultiAppText::string("tab." + std::string(rawValue(tab))), std::nullopt});
    m_tabPicker = new TessraGlassSegmentedControl(std::move(options), rawText(m_selectedTab), false, toolbar);
    m_tabPicker->setObjectName(QStringLiteral("multiApp.tabPicker"));
    m_tabPicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_tabPicker, &TessraGlassSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
        // A value that matches no tab is ignored and the current tab stays.
        if (const std::optional<Tab> tab = fromRawValue<Tab>(value.toString().toStdString()))
            setSelectedTab(*tab);
    });

    // The symbol is only a start value and the help is empty; `refreshToolbarButton` at the end of
    // this method sets both for the selected tab.
    m_toolbarButton = new TessraGlassIconButton(QStringLiteral("arrow.clockwise"), QString(), kToolbarButtonSize, toolbar);
    m_toolbarButton->setObjectName(QStringLiteral("multiApp.toolbarButton"));
    connect(m_toolbarButton, &QAbstractButton::clicked, this, &MultiAppView::toolbarButtonClicked);

    m_searchField = new TessraGlassTextField(MultiAppText::string("search.placeholder"), toolbar);
    m_searchField->setObjectName(QStringLiteral("multiApp.search"));
    m_searchField->setFixedWidth(kSearchWidth);
    connect(m_searchField, &QLineEdit::textChanged, this, &MultiAppView::setSearchText);

    toolbar->addTrailing(m_tabPicker);
    toolbar->addTrailing(m_toolbarButton);
    toolbar->addTrailing(m_searchField);
    refreshToolbarButton();
}

// Each slot gets three functions: one gives the ID of what should be shown, or nothing when the
// member is empty, one makes the window, and one clears the member. The optional member is thus
// the single source for whether a sheet is wanted, and the setters change it and then call `sync`.
void MultiAppView::buildSheets()
{
    const auto idText = [](const auto& member) -> std::optional<std::string> {
        return member ? std::optional(member->id.text()) : std::nullopt;
    };
    // A backup target wraps its instance, so the ID sits one level deeper than in the other three
    // members.
    const auto instanceIDText = [](const auto& member) -> std::optional<std::string> {
        return member ? std::optional(member->instance.id.text()) : std::nullopt;
    };
    m_createSheet = new SheetSlot(
        this, [this, idText] { return idText(m_createRequest); }, [this](QWidget* window) { return makeCreateSheet(window); },
        [this] { m_createRequest.reset(); });
    m_backupsSheet = new SheetSlot(
        this, [this, instanceIDText] { return instanceIDText(m_backupTarget); },
        [this](QWidget* window) { return makeBackupsSheet(window); }, [this] { m_backupTarget.reset(); });
    m_renameDialog = new SheetSlot(
        this, [this, idText] { return idText(m_renameTarget); }, [this](QWidget* window) { return makeRenameDialog(window); },
        [this] { m_renameTarget.reset(); });
    m_deleteDialog = new SheetSlot(
        this, [this, idText] { return idText(m_pendingRemove); }, [this](QWidget* window) { return makeDeleteDialog(window); },
        [this] { m_pendingRemove.reset(); });
}

QDialog* MultiAppView::makeCreateSheet(QWidget* window)
{
    if (!m_createRequest)
        return nullptr;
    // Copied into the callback because `m_createRequest` may be empty or hold a newer request by
    // the time the creation ends.
    const Uuid requestID = m_createRequest->id;
    return new MultiAppCreateSheet(m_createRequest->application, m_service, initialEngine(m_createRequest->application),
                                   this, [this, requestID] { instanceCreated(requestID); }, window);
}

QDialog* MultiAppView::makeBackupsSheet(QWidget* window)
{
    if (!m_backupTarget)
        return nullptr;
    return new MultiAppBackupsSheet(m_backupTarget->instance, m_service, this, [this] { backupsChanged(); }, window);
}

QDialog* MultiAppView::makeRenameDialog(QWidget* window)
{
    return new MultiAppRenameDialog(*this, window);
}

QDialog* MultiAppView::makeDeleteDialog(QWidget* window)
{
    return new MultiAppDeleteDialog(*this, *m_pendingRemove, window);
}

// Replaces the shown tab with a new one for `m_selectedTab`, so the caller must set that first.
// The old tab is destroyed outright, so whatever has to survive a switch belongs in the page.
void MultiAppView::showTab()
{
    if (m_tab) {
        m_tabColumn->removeWidget(m_tab);
        delete m_tab;
    }
    m_tab = makeTab(m_selectedTab);
    m_tabColumn->addWidget(m_tab);
}

QWidget* MultiAppView::makeTab(Tab tab)
{
    QWidget* parent = m_tabColumn->parentWidget();
    switch (tab) {
    case Tab::library:
        return new MultiAppLibraryTab(*this, parent);
    case Tab::instances:
        return new MultiAppInstancesTab(*this, parent);
    case Tab::updates:
        return new MultiAppUpdatesTab(*this, parent);
    case Tab::diagnosis:
        // Leaves the switch for the return below it, so the function gives a widget on every path.
        break;
    }
    return new MultiAppDiagnosisTab(*this, parent);
}

// MARK: - State

TessraAppModel* MultiAppView::model() const noexcept
{
    return m_model;
}

// Gives the message of the operation begun last among those still running. With a scan and then an
// update check under way, the check's message shows; if the check ends first, the scan's message
// comes back.
std::optional<QString> MultiAppView::busyMessage() const
{
    if (m_operations.empty())
        return std::nullopt;
    return m_operations.back().message;
}

void MultiAppView::setSelectedTab(Tab tab)
{
    if (tab == m_selectedTab)
        return;
    // Stored before the picker is told: if the picker reports the change back, the nested call
    // finds the same tab and returns at the check above.
    m_selectedTab = tab;
    if (m_tabPicker)
        m_tabPicker->setSelection(rawText(tab));
    showTab();
    evaluateGates();
    // The timer first fires a full interval after it starts, so the running states are asked for
    // at once on entering the tab.
    if (tab == Tab::instances)
        refreshRunningStates();
    updatePolling();
    emit selectedTabChanged();
}

void MultiAppView::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    // Stored before the field is changed. `setText` emits `textChanged`, which calls this method
    // again; that call sees the same text and returns, so the signal goes out once.
    m_searchText = text;
    if (m_searchField && m_searchField->text() != text)
        m_searchField->setText(text);
    emit searchTextChanged();
}

void MultiAppView::setBackupTarget(std::optional<BackupTarget> target)
{
    // The member is set before `sync`, because the slot reads its ID from there. The other three
    // target setters keep the same order.
    m_backupTarget = std::move(target);
    m_backupsSheet->sync();
}

void MultiAppView::setRenameTarget(std::optional<MultiAppInstance> instance)
{
    m_renameTarget = std::move(instance);
    m_renameDialog->sync();
}

void MultiAppView::setRenameText(const QString& text)
{
    m_renameText = text;
}

void MultiAppView::setPendingRemove(std::optional<MultiAppInstance> instance)
{
    m_pendingRemove = std::move(instance);
    m_deleteDialog->sync();
}

void MultiAppView::setCreateRequest(std::optional<CreateRequest> request)
{
    m_createRequest = std::move(request);
    m_createSheet->sync();
}

void MultiAppView::setPollingInterval(std::chrono::milliseconds interval)
{
    m_polling.setInterval(interval);
}

// MARK: - Showing

void MultiAppView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the dock is not a new showing of the page.
    if (!event->spontaneous()) {
        // The gates come first so that the banner is right before loading starts, which may itself
        // begin a scan.
        evaluateGates();
        initialLoad();
    }
    // Runs for a spontaneous show as well, because `hideEvent` stops the timer for every kind of
    // hiding.
    updatePolling();
}

void MultiAppView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_polling.stop();
}

void MultiAppView::updatePolling()
{
    if (m_selectedTab != Tab::instances || !isVisible()) {
        m_polling.stop();
        return;
    }
    // Calling `start` on a running timer would begin its interval anew, so repeated calls could
    // keep pushing the next tick back.
    if (!m_polling.isActive())
        m_polling.start();
}

// MARK: - Operations

void MultiAppView::initialLoad()
{
    // The lists are filled before the choice at the end, which depends on them: an empty
    // application list leads to a scan, and `startUpdateCheck` gives up at once when there are no
    // instances.
    m_applications = m_service->applications(false);
    m_instances = m_service->instances();
    m_lastScanAt = m_service->lastScanDate();
    refreshStatusBar();
    refreshToolbarButton();
    emit listsChanged();
    refreshRunningStates();
    // Only one of the two is started here, since a successful scan starts the update check itself.
    // Without the inspect capability the else branch runs, and the check then merely clears the
    // detections.
    if (m_applications.empty() && hasCapabilities({Capability::applicationsInspect}))
        startScan();
    else
        startUpdateCheck();
}

// Reads the lists again after a change. Unlike `initialLoad` it starts neither a scan nor an
// update check; callers that want a check start it afterwards.
void MultiAppView::reload()
{
    m_instances = m_service->instances();
    m_applications = m_service->applications(false);
    m_lastScanAt = m_service->lastScanDate();
    refreshStatusBar();
    refreshToolbarButton();
    emit listsChanged();
    refreshRunningStates();
}

void MultiAppView::startScan()
{
    if (m_isScanning || !hasCapabilities({Capability::applicationsInspect}))
        return;
    // Set before `beginOperation`, which refreshes the toolbar button; the button reads this flag
    // to disable itself on the library tab.
    m_isScanning = true;
    const std::uint64_t operation = beginOperation(MultiAppText::string("progress.scanning"));
    using Scanned = std::pair<std::vector<MultiAppApplication>, std::vector<MultiAppInstance>>;
    runAsync(
        this,
        [service = m_service] {
            // The scan stands in its own statement so that the instances are surely read after it.
            // As two arguments of one constructor call, the two could run in either order.
            std::vector<MultiAppApplication> applications = service->scanApplications();
            return Scanned(std::move(applications), service->instances());
        },
        [this, operation](AsyncResult<Scanned> result) {
            // Cleared before `endOperation` for the same reason it was set early: that call
            // refreshes the button from this flag.
            m_isScanning = false;
            endOperation(operation);
            if (!result.hasValue()) {
                // A failed scan leaves the earlier lists and the last scan date as they were and
                // starts no update check.
                showError(result.error());
                evaluateGates();
                return;
            }
            auto& [applications, instances] = result.value();
            // Counted before the move, which leaves the vector's contents unspecified.
            const int scanned = static_cast<int>(applications.size());
            m_applications = std::move(applications);
            m_instances = std::move(instances);
            m_lastScanAt = m_service->lastScanDate();
            refreshStatusBar();
            emit listsChanged();
            m_toasts.success(MultiAppText::format("notify.scanCompleted", {scanned}), kToastSeconds);
            refreshRunningStates();
            startUpdateCheck();
            evaluateGates();
        });
}

void MultiAppView::startUpdateCheck()
{
    // Checks may overlap; a number tells the newest, whose result alone is kept.
    const std::uint64_t check = ++m_updateCheck;
    if (!hasCapabilities({Capability::applicationsInspect}) || m_instances.empty()) {
        m_detections.clear();
        refreshStatusBar();
        emit listsChanged();
        return;
    }
    const std::uint64_t operation = beginOperation(MultiAppText::string("progress.checkingUpdates"));
    using Checked = std::pair<std::vector<MultiAppUpdateDetection>, std::vector<MultiAppInstance>>;
    runAsync(
        this,
        [service = m_service] {
            std::vector<MultiAppUpdateDetection> detections = service->checkUpdates();
            // The check rewrites the records' update states.
            return Checked(std::move(detections), service->instances());
        },
        [this, operation, check](AsyncResult<Checked> result) {
            // Done for an outdated check too, as each check put its own message into the
            // operations list.
            endOperation(operation);
            // A failed check shows no error and keeps the detections already there.
            if (check == m_updateCheck && result.hasValue()) {
                m_detections = std::move(result.value().first);
                m_instances = std::move(result.value().second);
                refreshStatusBar();
                refreshToolbarButton();
                emit listsChanged();
            }
            evaluateGates();
        });
}

void MultiAppView::refreshRunningStates()
{
    // Needs no service call, so it comes before the check for a refresh under way and empties the
    // set at once.
    if (m_instances.empty()) {
        m_runningIDs.clear();
        emit runningStatesChanged();
        return;
    }
    // The timer, the button and reloads all lead here. Skipping while one refresh runs keeps slow
    // checks from piling up.
    if (m_isRefreshingRunning)
        return;
    m_isRefreshingRunning = true;
    refreshToolbarButton();
    runAsync(
        this,
        [service = m_service, snapshot = m_instances] {
            // Works on a copy of the instance list taken at the start, so the page may replace its
            // own list meanwhile.
            std::set<Uuid> running;
            for (const MultiAppInstance& instance : snapshot) {
                if (service->isRunning(instance))
                    running.insert(instance.id);
            }
            return running;
        },
        [this](AsyncResult<std::set<Uuid>> result) {
            m_isRefreshingRunning = false;
            if (result.hasValue())
                m_runningIDs = std::move(result.value());
            // Counts failed refreshes as well, and the signal below follows either way; after a
            // failure the earlier set of IDs stays.
            ++m_finishedRunningRefreshes;
            refreshToolbarButton();
            emit runningStatesChanged();
        });
}

// Runs the work under a busy message. On failure only the error is shown and the lists are not
// read again; on success the same message is reused in the completion toast.
void MultiAppView::runBusy(const QString& message, std::function<void()> work)
{
    const std::uint64_t operation = beginOperation(message);
    runAsync(this, std::move(work), [this, operation, message](AsyncResult<void> result) {
        endOperation(operation);
        if (!result.hasValue()) {
            showError(result.error());
            evaluateGates();
            return;
        }
        m_toasts.success(MultiAppText::format("notify.completed", {message.toStdString()}), kToastSeconds);
        // The reload has to precede the check, which looks at `m_instances` to decide whether
        // there is anything to check.
        reload();
        startUpdateCheck();
        evaluateGates();
    });
}

void MultiAppView::instanceCreated(const Uuid& requestID)
{
    // A create that ends after its sheet was cancelled leaves a newer sheet open.
    if (m_createRequest && m_createRequest->id == requestID)
        setCreateRequest(std::nullopt);
    m_toasts.success(MultiAppText::string("notify.instanceCreated"), kToastSeconds);
    reload();
    startUpdateCheck();
    evaluateGates();
}

void MultiAppView::backupsChanged()
{
    // The backups sheet stays open to show the changed list.
    m_toasts.success(MultiAppText::string("notify.backupCompleted"), kToastSeconds);
    reload();
    evaluateGates();
}

void MultiAppView::diagnose(const MultiAppApplication& application)
{
    inspect(application, true);
}

void MultiAppView::rediagnose()
{
    if (m_inspectedApplication)
        inspect(*m_inspectedApplication, false);
}

// With `selectDiagnosis` the page switches to the diagnosis tab on success; `rediagnose` passes
// false and so leaves the user on whichever tab is open by then.
void MultiAppView::inspect(const MultiAppApplication& application, bool selectDiagnosis)
{
    // The deep read runs tools for seconds; only the newest request's report is kept.
    const std::uint64_t request = ++m_inspectionRequest;
    // Outdated completions return before the reset below, so this stays set until the newest
    // request ends. With requests 1 and 2 under way, the end of 1 changes nothing and the end of 2
    // clears it.
    m_runningInspection = request;
    refreshToolbarButton();
    // The application is captured by copy. `rediagnose` passes a reference to
    // `m_inspectedApplication`, which can be replaced before this result arrives.
    runAsync(
        this, [service = m_service, application] { return service->inspection(application); },
        [this, request, application, selectDiagnosis](AsyncResult<MultiAppInspection> result) {
            if (request != m_inspectionRequest)
                return;
            m_runningInspection.reset();
            if (!result.hasValue()) {
                // The previous report and its application stay, so the diagnosis tab can still
                // show them after a failed attempt.
                showError(result.error());
                refreshToolbarButton();
                return;
            }
            m_inspectedApplication = application;
            m_inspection = std::move(result.value());
            refreshToolbarButton();
            // Sent before the switch, and needed on its own: when the diagnosis tab is already
            // selected, `setSelectedTab` returns at once and makes no new tab.
            emit inspectionChanged();
            if (selectDiagnosis)
                setSelectedTab(Tab::diagnosis);
        });
}

// MARK: - Instance actions

bool MultiAppView::isLegacyClone(const MultiAppInstance& instance) noexcept
{
    // True only for a clone that kept the original's bundle identifier. A clone of `org.demo` that
    // is still `org.demo` counts; one that became `org.demo.two` does not.
    return instance.engine == MultiAppEngine::clone && instance.instanceBundleIdentifier == instance.originalBundleIdentifier;
}

// The work receives only the service and the instance's ID, not the copy of the record the page
// holds, which may be out of date by the time it runs.
void MultiAppView::runOnInstance(const char* busyKey, const MultiAppInstance& instance,
                                 std::function<void(MultiAppService&, const Uuid&)> work)
{
    runBusy(MultiAppText::format(busyKey, {instance.name}),
            [service = m_service, id = instance.id, work = std::move(work)] { work(*service, id); });
}

void MultiAppView::runGatedOnInstance(const char* busyKey, const MultiAppInstance& instance,
                                      std::function<void(MultiAppService&, const Uuid&)> work)
{
    // Checked before any operation begins, so a refusal gives an error toast without a busy
    // message or a reload.
    if (!hasCapabilities({Capability::applicationsModifyCopy})) {
        m_toasts.error(MultiAppText::string("error.permissionRequired"), kToastSeconds);
        return;
    }
    runOnInstance(busyKey, instance, std::move(work));
}

void MultiAppView::startInstance(const MultiAppInstance& instance)
{
    runOnInstance("progress.starting", instance,
                  [](MultiAppService& service, const Uuid& id) { (void)service.launchInstance(id, {}, false); });
}

void MultiAppView::stopInstance(const MultiAppInstance& instance)
{
    runOnInstance("progress.stopping", instance,
                  [](MultiAppService& service, const Uuid& id) { (void)service.stopInstance(id); });
}

void MultiAppView::beginRename(const MultiAppInstance& instance)
{
    // The text is set before the target, because setting the target syncs the dialog, and the
    // dialog is given nothing but the page to read from.
    m_renameText = QString::fromStdString(instance.name);
    setRenameTarget(instance);
}

void MultiAppView::confirmRename()
{
    if (!m_renameTarget)
        return;
    // Taken before the dialog closes; the service trims the name and refuses an empty one.
    const Uuid id = m_renameTarget->id;
    const std::string name = m_renameText.toStdString();
    setRenameTarget(std::nullopt);
    runBusy(MultiAppText::string("progress.renaming"),
            [service = m_service, id, name] { (void)service->renameInstance(id, name); });
}

void MultiAppView::showBackups(const MultiAppInstance& instance)
{
    setBackupTarget(BackupTarget{instance});
}

void MultiAppView::rollback(const MultiAppInstance& instance)
{
    runGatedOnInstance("progress.rollingBack", instance,
                       [](MultiAppService& service, const Uuid& id) { (void)service.rollbackInstance(id); });
}

void MultiAppView::rebundle(const MultiAppInstance& instance)
{
    runGatedOnInstance("progress.rebundling", instance,
                       [](MultiAppService& service, const Uuid& id) { (void)service.rebundleInstance(id); });
}

void MultiAppView::addToLaunchpad(const MultiAppInstance& instance)
{
    runGatedOnInstance("progress.addingToLaunchpad", instance,
                       [](MultiAppService& service, const Uuid& id) { (void)service.addToLaunchpad(id); });
}

void MultiAppView::removeFromLaunchpad(const MultiAppInstance& instance)
{
    runGatedOnInstance("progress.removingFromLaunchpad", instance,
                       [](MultiAppService& service, const Uuid& id) { service.removeFromLaunchpad(id); });
}

void MultiAppView::revealInFinder(const MultiAppInstance& instance)
{
    // The path comes from the store: only a folder is shown, so opening it never runs a file.
    std::error_code error;
    if (std::filesystem::is_directory(instance.instanceDirectory.path, error))
        Workspace::reveal(instance.instanceDirectory.path);
}

void MultiAppView::askRemove(const MultiAppInstance& instance)
{
    setPendingRemove(instance);
}

void MultiAppView::removeInstance(const MultiAppInstance& instance, bool keepData)
{
    // The copy is needed because the argument may refer to the instance inside `m_pendingRemove`,
    // which the next line clears.
    const MultiAppInstance removed = instance;
    setPendingRemove(std::nullopt);
    runOnInstance("progress.deleting", removed, [keepData](MultiAppService& service, const Uuid& id) {
        service.removeInstance(id, false, keepData);
    });
}

// Every call must be matched by one `endOperation` with the returned token, on failure too, or its
// message stays in the status bar.
std::uint64_t MultiAppView::beginOperation(const QString& message)
{
    const std::uint64_t token = ++m_nextOperation;
    m_operations.push_back({token, message});
    refreshStatusBar();
    refreshToolbarButton();
    emit busyChanged();
    return token;
}

void MultiAppView::endOperation(std::uint64_t token)
{
    // Removed by token and not from the back, since operations can end in another order than they
    // began.
    std::erase_if(m_operations, [token](const Operation& operation) { return operation.token == token; });
    refreshStatusBar();
    refreshToolbarButton();
    emit busyChanged();
}

void MultiAppView::showError(std::exception_ptr error)
{
    m_toasts.error(QString::fromStdString(describeForWindow(std::move(error))), kToastSeconds);
}

// MARK: - The capability gate

bool MultiAppView::hasCapabilities(const std::vector<Capability>& required) const
{
    if (required.empty())
        return true;
    // An empty requirement has already passed above; from here on, a lacking model or container
    // means no.
    TessraServices* container = m_model ? m_model->services().container() : nullptr;
    if (container == nullptr)
        return false;
    const std::set<std::string> granted = container->permissions().grantedCapabilities(MultiAppPlugin::pluginID);
    return std::ranges::all_of(required, [&granted](Capability capability) {
        return granted.contains(std::string(rawValue(capability)));
    });
}

// Empty also when the plugin has no installation record, in which case `evaluateGates` hides the
// banner.
std::vector<PluginPermissionDeclaration> MultiAppView::pendingPermissions() const
{
    if (!m_model)
        return {};
    TessraServices* container = m_model->services().container();
    const std::optional<PluginInstallation> record = m_model->installation(MultiAppPlugin::pluginID);
    if (container == nullptr || !record)
        return {};
    return container->permissions().pendingPermissions(record->manifest);
}

void MultiAppView::grantMissingPermissions()
{
    if (!m_model)
        return;
    TessraServices* container = m_model->services().container();
    const std::optional<PluginInstallation> record = m_model->installation(MultiAppPlugin::pluginID);
    if (container == nullptr || !record)
        return;
    std::vector<std::string> ids;
    for (const PluginPermissionDeclaration& declaration : pendingPermissions())
        ids.push_back(declaration.id);
    // A failed grant ends the method with an error toast, leaving out the success toast and the
    // loading.
    try {
        (void)container->permissions().grant(ids, record->manifest.id);
    } catch (...) {
        showError(std::current_exception());
        return;
    }
    // The model reads its lists on a worker; the banner follows the grants at once.
    m_model->reloadLists();
    m_toasts.success(MultiAppText::string("notify.permissionsGranted"), kToastSeconds);
    evaluateGates();
    // The first load may have skipped its scan for want of the inspect capability, so loading is
    // run again now that it may be granted.
    initialLoad();
}

void MultiAppView::requestCreate(const MultiAppApplication& application)
{
    if (!hasCapabilities({Capability::applicationsInspect, Capability::applicationsModifyCopy})) {
        m_toasts.error(MultiAppText::string("error.permissionRequired"), kToastSeconds);
        return;
    }
    // Each request gets a new ID, even for the same application, so `instanceCreated` can tell an
    // earlier request's late result from the sheet now open.
    setCreateRequest(CreateRequest{Uuid::random(), application});
}

// Picks the engine the create sheet starts with; virtualized is never chosen. If virtualized and
// clone are supported and virtualized is recommended, only clone is left, so clone is used. If
// virtualized alone is supported, nothing is left and isolated is the fallback.
MultiAppEngine MultiAppView::initialEngine(const MultiAppApplication& application) const
{
    const auto& analyze = m_service->functions().analyze;
    if (!analyze)
        return MultiAppEngine::isolated;
    const MultiAppCompatibilityReport report = analyze(application);
    std::vector<MultiAppEngine> engines;
    std::ranges::copy_if(report.supportedEngines, std::back_inserter(engines),
                         [](MultiAppEngine engine) { return engine != MultiAppEngine::virtualized; });
    if (std::ranges::find(engines, report.recommendedEngine) != engines.end())
        return report.recommendedEngine;
    return engines.empty() ? MultiAppEngine::isolated : engines.front();
}

// Has to be called after anything that may change the grants or the installation, as the banner
// does not watch them itself. The signal lets the tabs follow.
void MultiAppView::evaluateGates()
{
    const std::vector<PluginPermissionDeclaration> pending = pendingPermissions();
    m_banner->setDeclarations(pending);
    m_banner->setVisible(!pending.empty());
    refreshToolbarButton();
    emit gatesChanged();
}

// MARK: - Toolbar and status bar

void MultiAppView::refreshToolbarButton()
{
    // Fits symbol, help and enabled state to the selected tab. Whatever feeds these rules, such as
    // a flag, the instance list or the tab, must be followed by a call here.
    if (!m_toolbarButton)
        return;
    const char* symbol = "arrow.clockwise";
    const char* help = "help.scanApplications";
    bool enabled = false;
    switch (m_selectedTab) {
    case Tab::library:
        enabled = !m_isScanning && hasCapabilities({Capability::applicationsInspect});
        break;
    case Tab::instances:
        help = "help.refreshInstances";
        enabled = !m_isRefreshingRunning;
        break;
    case Tab::updates:
        symbol = "arrow.triangle.2.circlepath";
        help = "help.checkUpdates";
        // A check already under way does not disable the button, because checks may overlap and
        // the newest wins.
        enabled = !m_instances.empty() && hasCapabilities({Capability::applicationsInspect});
        break;
    case Tab::diagnosis:
        help = m_inspectedApplication ? "help.rediagnose" : "help.diagnoseFirst";
        enabled = m_inspectedApplication && !isInspecting();
        break;
    }
    m_toolbarButton->setSymbol(QString::fromLatin1(symbol));
    m_toolbarButton->setHelp(MultiAppText::string(help));
    m_toolbarButton->setEnabled(enabled);
}

// Must stay in step with the cases in `refreshToolbarButton`, which give the symbol and help for
// the action started here.
void MultiAppView::toolbarButtonClicked()
{
    switch (m_selectedTab) {
    case Tab::library:
        startScan();
        return;
    case Tab::instances:
        refreshRunningStates();
        return;
    case Tab::updates:
        startUpdateCheck();
        return;
    case Tab::diagnosis:
        rediagnose();
        return;
    }
}

void MultiAppView::refreshStatusBar()
{
    // The counts and the message are taken at the moment of the call, so callers change the lists
    // or operations first and refresh afterwards.
    m_statusBar->setContent({static_cast<int>(m_applications.size()), static_cast<int>(m_instances.size()),
                             static_cast<int>(m_detections.size()), busyMessage(), m_lastScanAt});
}

} // namespace tessra
