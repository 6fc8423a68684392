#include "Tessra/Window/RootView.h"

#include "Tessra/Window/DetailView.h"
#include "Tessra/Window/SheetSlot.h"
#include "Tessra/Window/SidebarView.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Host/PluginRegistry.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

namespace tessra {

namespace {

/// Runs `work` on the main thread: at once when called there, else through the main queue.
void onMainThread(QPointer<QObject> context, std::function<void()> work)
{
    const std::shared_ptr<MainQueue> queue = MainQueue::current();
    if (queue == nullptr || queue->isMainThread()) {
        if (context)
            work();
        return;
    }
    queue->post([context, work = std::move(work)] {
        if (context)
            work();
    });
}

} // namespace

RootView::RootView(ModelFactory makeModel, WindowHooks hooks, WindowPages pages, WindowSheets sheets, QWidget* parent)
    : QWidget(parent),
      m_makeModel(std::move(makeModel)),
      m_hooks(std::move(hooks)),
      m_pages(std::move(pages)),
      m_sheets(std::move(sheets))
{
    setObjectName(QStringLiteral("rootView"));
    setMinimumSize(kMinimumSize);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("splitView"));
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(1);
    layout->addWidget(m_split);
}

RootView::~RootView()
{
    m_registryObserver.reset();
    m_deepLinkObserver.reset();
    // The sheets and columns hold the model: they go first.
    delete m_split;
    qDeleteAll(findChildren<SheetSlot*>(Qt::FindDirectChildrenOnly));
}

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_model)
        return;
    // Before the first paint: the sidebar and the first page see the active plug-ins.
    makeModel();
    makeColumns();
    makeSheets();
    observe();
    emit modelReady();
    // The start-up task runs once the window's content is on screen: right after the
    // sidebar's first paint, so its work does not compete with that frame, or after a
    // short while should the window never be painted (an obscured or minimised window).
    m_sidebar->installEventFilter(this);
    QTimer::singleShot(kStartupFallbackDelay, this, &RootView::runStartup);
}

bool RootView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sidebar && event->type() == QEvent::Paint) {
        m_sidebar->removeEventFilter(this);
        QTimer::singleShot(0, this, &RootView::runStartup);
    }
    return QWidget::eventFilter(watched, event);
}

void RootView::makeModel()
{
    m_model = m_makeModel();
    m_model->setParent(nullptr);
}

void RootView::makeColumns()
{
    // The splitter stays hidden while the columns go in and get their widths: each
    // column, its rows and its page are then laid out once, at the size they are
    // painted at (a visible splitter would show and size them at every step).
    m_split->hide();
    m_sidebar = new SidebarView(*m_model, m_hooks, m_split);
    m_sidebar->setMinimumWidth(kSidebarMinimumWidth);
    m_sidebar->setMaximumWidth(kSidebarMaximumWidth);
    m_detail = new DetailView(*m_model, m_pages, m_split);
    m_split->addWidget(m_sidebar);
    m_split->addWidget(m_detail);
    // Showing the sidebar narrows the detail column; only the detail column grows.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({kSidebarIdealWidth, std::max(1, width() - kSidebarIdealWidth)});
    m_split->show();
    connect(m_sidebar, &SidebarView::updateStateTouched, this, &RootView::appUpdateStateChanged);
}

void RootView::makeSheets()
{
    TessraAppModel& model = *m_model;
    m_installSheet = new SheetSlot(
        this,
        [&model] { return model.installRequest() ? std::optional(model.installRequest()->id) : std::nullopt; },
        [this, &model](QWidget* window) {
            return m_sheets.install ? m_sheets.install(model, model.installRequest()->id, window) : nullptr;
        },
        [&model] { model.setInstallRequest(std::nullopt); });
    m_permissionSheet = new SheetSlot(
        this,
        [&model] {
            return model.permissionRequest() ? std::optional(model.permissionRequest()->id.text()) : std::nullopt;
        },
        [this, &model](QWidget* window) {
            return m_sheets.permission ? m_sheets.permission(model, *model.permissionRequest(), window) : nullptr;
        },
        [&model] { model.setPermissionRequest(std::nullopt); });
    m_logsSheet = new SheetSlot(
        this, [&model] { return model.logPlugin() ? std::optional(model.logPlugin()->id()) : std::nullopt; },
        [this, &model](QWidget* window) {
            return m_sheets.logs ? m_sheets.logs(model, *model.logPlugin(), window) : nullptr;
        },
        [&model] { model.setLogPlugin(std::nullopt); });
    m_appUpdateSheet = new SheetSlot(
        this,
        [this, &model] { return m_hooks.updateSheetShown(model) ? std::optional<std::string>("appUpdate") : std::nullopt; },
        [this, &model](QWidget* window) { return m_sheets.appUpdate ? m_sheets.appUpdate(model, window) : nullptr; },
        [this, &model] {
            m_hooks.showUpdateSheet(model, false);
            appUpdateStateChanged();
        });

    connect(&model, &TessraAppModel::installRequestChanged, m_installSheet, &SheetSlot::sync);
    connect(&model, &TessraAppModel::permissionRequestChanged, m_permissionSheet, &SheetSlot::sync);
    connect(&model, &TessraAppModel::logPluginChanged, m_logsSheet, &SheetSlot::sync);
    // The footer and the update sheet follow the model's own update state as it changes.
    for (auto changed : {&TessraAppModel::appUpdateChanged, &TessraAppModel::appUpdatePhaseChanged,
                         &TessraAppModel::showAppUpdateSheetChanged})
        connect(&model, changed, this, &RootView::appUpdateStateChanged);
    for (SheetSlot* slot : {m_installSheet, m_permissionSheet, m_logsSheet, m_appUpdateSheet})
        slot->sync();
}

void RootView::observe()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const QPointer<QObject> self(this);
    // Posters may be on any thread; the handlers run on the main thread.
    m_registryObserver = center.addObserver(std::string(PluginRegistry::didChangeNotification), [this, self](const Notification&) {
        onMainThread(self, [this] { registryChanged(); });
    });
    m_deepLinkObserver = center.addObserver(std::string(deepLinkNotification), [this, self](const Notification&) {
        onMainThread(self, [this] { deepLinkArrived(); });
    });
}

void RootView::runStartup()
{
    if (m_startupRan)
        return;
    m_startupRan = true;
    const QPointer<RootView> self(this);
    // Each step starts when the one before has ended; each reports its own failures.
    m_model->refresh(false, [self] {
        if (!self)
            return;
        self->m_hooks.reloadAccount(*self->m_model, [self] {
            if (!self)
                return;
            self->m_hooks.checkUpdate(*self->m_model, false, [self] {
                if (!self)
                    return;
                self->appUpdateStateChanged();
                const std::optional<std::string> pending = self->m_hooks.pendingDeepLink();
                if (!pending) {
                    emit self->startupFinished();
                    return;
                }
                self->m_model->openPlugin(*pending, [self] {
                    if (self)
                        emit self->startupFinished();
                });
            });
        });
    });
}

void RootView::registryChanged()
{
    m_model->reloadLists();
}

void RootView::deepLinkArrived()
{
    // The start-up task or an earlier notification may have taken the id already.
    const std::optional<std::string> pending = m_hooks.pendingDeepLink();
    if (!pending)
        return;
    m_model->openPlugin(*pending);
}

void RootView::appUpdateStateChanged()
{
    if (!m_model)
        return;
    m_sidebar->updateStateChanged();
    m_appUpdateSheet->sync();
}

} // namespace tessra
