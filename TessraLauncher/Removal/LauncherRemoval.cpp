/*
 * Carries one removal from the item menu to its closing toast. A request replaces any open alert,
 * is kept as pending and is shown in a window-modal box whose buttons hold the flags for the work.
 * A confirming click drops the pending request and starts performRemoval with the alert's own
 * copy; any other way out only drops it. performRemoval checks the item on the main thread, packs
 * the work into a closure for the pool, and its result handler reloads the model and picks the
 * toast. The removing flag spans that asynchronous stretch and turns a second removal away.
 */
#include "TessraLauncher/Removal/LauncherRemoval.h"

#include "Platform/Qt/RunAsync.h"
#include "TessraBuiltins/AppManager/AppManagerService.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Model/LauncherItemOperations.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/Removal/LauncherRemovalOffers.h"
#include "TessraLauncher/View/LauncherView.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace tessra {
namespace {

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

QString formatted(const char* key, const std::string& name)
{
    return QString::fromStdString(PluginText::format(key, LauncherPlugin::pluginID, {name}));
}

/// One confirming button of an alert: its text key and the flags it adds.
struct Choice {
    const char* key;
    bool alsoClean = false;
    bool keepData = false;
};

// Text keys, not finished text: the title is formatted with the item's name, the message is used
// as it stands.
struct AlertTexts {
    const char* title;
    const char* message;
};

AlertTexts alertTexts(PendingRemoval::Kind kind)
{
    // Without a default label the compiler can warn about a kind that has no case; such a kind
    // would get the instance-deletion texts below.
    switch (kind) {
    case PendingRemoval::Kind::uninstall:
        return {"dialog.uninstall.title", "dialog.uninstall.message"};
    case PendingRemoval::Kind::cleanData:
        return {"dialog.clean.title", "dialog.clean.message"};
    case PendingRemoval::Kind::deleteInstance:
        break;
    }
    return {"dialog.deleteInstance.title", "dialog.deleteInstance.message"};
}

/// The confirming buttons; uninstalling offers cleaning only where cleaning may run.
std::vector<Choice> choices(PendingRemoval::Kind kind, bool cleanable)
{
    switch (kind) {
    case PendingRemoval::Kind::uninstall:
        if (!cleanable)
            return {{"action.uninstallOnly"}};
        return {{"action.uninstallOnly"}, {"action.uninstallAndClean", true}};
    case PendingRemoval::Kind::cleanData:
        return {{"action.clean"}};
    case PendingRemoval::Kind::deleteInstance:
        break;
    }
    // The flags are positional, alsoClean then keepData: the first button leads to performRemoval
    // with false and true, the second with false and false.
    return {{"action.deleteKeepData", false, true}, {"action.deleteWithData"}};
}

// Each flag counts for one kind only: alsoClean for an uninstall, keepData for an instance
// deletion.
const char* successKey(PendingRemoval::Kind kind, bool alsoClean, bool keepData)
{
    switch (kind) {
    case PendingRemoval::Kind::uninstall:
        return alsoClean ? "toast.uninstalledAndCleaned" : "toast.uninstalled";
    case PendingRemoval::Kind::cleanData:
        return "toast.cleaned";
    case PendingRemoval::Kind::deleteInstance:
        break;
    }
    return keepData ? "toast.instanceDeletedKeepData" : "toast.instanceDeleted";
}

} // namespace

LauncherRemoval::LauncherRemoval(LauncherView& view)
    : QObject(&view)
    , m_view(view)
{
}

LauncherRemoval::~LauncherRemoval()
{
    // The alert is a child of the view, not of this object, so it could otherwise stay open with
    // its handlers gone. The pointer is null once the box has deleted itself, and deleting null
    // does nothing.
    delete m_alert.data();
}

QMessageBox* LauncherRemoval::alert() const noexcept
{
    return m_alert;
}

void LauncherRemoval::request(PendingRemoval::Kind kind, const LauncherItem& item)
{
    // The old alert goes before the new request is recorded, so at most one box stands and it
    // belongs to the current request.
    delete m_alert.data();
    m_pending = PendingRemoval{kind, item};
    emit pendingRemovalChanged();
    presentAlert(*m_pending);
}

void LauncherRemoval::presentAlert(const PendingRemoval& removal)
{
    const AlertTexts texts = alertTexts(removal.kind);
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(), formatted(texts.title, removal.item.name),
                                  QMessageBox::NoButton, &m_view);
    m_alert = alert;
    alert->setObjectName(QStringLiteral("launcher.removalAlert"));
    // The box deletes itself on closing, which turns the guarded pointer m_alert null.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(text(texts.message));
    // setTextFormat on the box covers its main text only. The informative text has a label of its
    // own, made by setInformativeText, so this loop must come after that call; plain text keeps
    // markup in a name or message from being rendered.
    for (auto* label : alert->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    QPushButton* cancel = alert->addButton(text("action.cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("launcher.removal.cancel"));
    // Return and Esc both land on Cancel, so a hasty key press removes nothing.
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    const bool cleanable = LauncherRemovalOffers::canCleanData(m_view.model(), removal.item);
    for (const Choice& choice : choices(removal.kind, cleanable)) {
        QPushButton* button = alert->addButton(text(choice.key), QMessageBox::DestructiveRole);
        button->setObjectName(QStringLiteral("launcher.removal.") + QString::fromLatin1(choice.key));
        // The box closes (and drops the request) before this runs: the alert keeps its own copy.
        connect(button, &QAbstractButton::clicked, this, [this, removal, choice] {
            // Does nothing when closing the box has already dropped the request, so the change
            // signal is emitted once.
            clearPending();
            performRemoval(removal, choice.alsoClean, choice.keepData);
        });
    }
    // Any other way out (Cancel, Esc, closing) only drops the request.
    connect(alert, &QDialog::finished, this, [this, alert] {
        // Only the current alert may drop the request: a replaced box must not clear the one that
        // belongs to its successor.
        if (m_alert == alert)
            clearPending();
    });
    alert->open();
}

void LauncherRemoval::clearPending()
{
    if (!m_pending)
        return;
    m_pending.reset();
    emit pendingRemovalChanged();
}

void LauncherRemoval::setRemoving(bool removing)
{
    if (removing == m_isRemoving)
        return;
    m_isRemoving = removing;
    emit isRemovingChanged();
}

void LauncherRemoval::showError(const QString& message)
{
    m_view.toasts().error(message, kErrorToastSeconds);
}

void LauncherRemoval::performRemoval(const PendingRemoval& removal, bool alsoClean, bool keepData)
{
    if (m_isRemoving)
        return;
    const LauncherItem& item = removal.item;
    const char* success = successKey(removal.kind, alsoClean, keepData);
    // The work gives the leftover count of a cleaning, none otherwise.
    std::function<std::optional<RemovalCount>()> work;
    if (removal.kind == PendingRemoval::Kind::deleteInstance) {
        if (!item.instanceID)
            return;
        // The identifier is copied into the closure because the work may run after the caller's
        // removal is gone.
        work = [service = &m_view.model().service(), id = *item.instanceID, keepData]() -> std::optional<RemovalCount> {
            service->removeInstance(id, false, keepData);
            return std::nullopt;
        };
    } else {
        ManagedApplication record;
        try {
            record = LauncherItemOperations::managedApplication(m_view.model(), item);
        } catch (...) {
            showError(QString::fromStdString(describeForWindow(std::current_exception())));
            return;
        }
        const bool uninstalls = removal.kind == PendingRemoval::Kind::uninstall;
        // A cleanData request cleans whatever alsoClean says, an uninstall only when it is set:
        // uninstalling with alsoClean false gives uninstalls true and cleans false.
        const bool cleans = !uninstalls || alsoClean;
        // The menu never offers these; a request that still names one is refused here too.
        if ((uninstalls && !LauncherRemovalOffers::canUninstall(item)) ||
            (cleans && !LauncherRemovalOffers::canCleanData(m_view.model(), item))) {
            showError(text("toast.removalRefused"));
            return;
        }
        work = [record = std::move(record), uninstalls, cleans]() -> std::optional<RemovalCount> {
            // The trash comes first: when it throws, the cleaning is not reached and the leftover
            // data stays untouched.
            if (uninstalls)
                AppManagerService::trash(record);
            if (!cleans)
                return std::nullopt;
            return AppManagerService::cleanData(record);
        };
    }
    // Raised only after the early returns above, so a refused removal cannot leave the flag set.
    setRemoving(true);
    runAsync(this, std::move(work), [this, success, name = item.name](AsyncResult<std::optional<RemovalCount>> result) {
        setRemoving(false);
        if (!result.hasValue()) {
            showError(QString::fromStdString(describeForWindow(result.error())));
            return;
        }
        // Reloads before the count is looked at, because a partial cleaning still follows a
        // finished uninstall.
        m_view.model().reload();
        const std::optional<RemovalCount>& count = result.value();
        // A count with failed at 2 shows the partial toast instead of success; work without
        // cleaning has no count and goes on to the success toast.
        if (count && count->failed > 0) {
            showError(text("toast.cleanPartial"));
            return;
        }
        m_view.toasts().success(formatted(success, name), kSuccessToastSeconds);
    });
}

} // namespace tessra
