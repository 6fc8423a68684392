/*
 * Sends a launcher item down one of three paths and puts a failure into words for the user.
 * launch() separates instances from applications. An application's launch first asks the launcher
 * to close, so its failure needs an alert of its own, while an instance's failure can use a toast
 * in the view that is still open. Desktop entries and instances do their work through runAsync()
 * and report in its result callback; other applications report through the callback given to
 * SecurityFixLaunch.
 */
#include "TessraLauncher/Grid/LauncherLaunch.h"

#include "Platform/Desktop/DesktopEntryLauncher.h"
#include "Platform/Qt/RunAsync.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/SecurityFix/SecurityFixLaunch.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherView.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tessra {
namespace {

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

void launchApplication(LauncherView& view, const LauncherItem& item)
{
    // Copied because the callbacks below can run after this call has returned, when the reference
    // `item` may no longer hold.
    const std::string name = item.name;
    view.requestClose();
    if (item.applicationKind == ManagedApplication::Kind::desktopEntry) {
        runAsync(&view, [file = item.appURL] { DesktopEntryLauncher::launch(file); },
                 [name](AsyncResult<void> result) {
                     if (result.error())
                         LauncherLaunch::showLaunchFailureAlert(name, describeForWindow(result.error()));
                 });
        return;
    }
    // A declined repair never completes: nothing is shown and the launcher stays hidden.
    SecurityFixLaunch::open(item.appURL, name, [view = QPointer<LauncherView>(&view), name](std::optional<std::string> message) {
        // Without a message there is nothing to show. The QPointer is null once the view is
        // destroyed, and the message is then dropped.
        if (message && view)
            LauncherLaunch::showLaunchFailureAlert(name, *message);
    });
}

void launchInstance(LauncherView& view, const Uuid& id)
{
    MultiAppService* service = &view.model().service();
    // The work gets only the service pointer and a copy of the id, so it never reaches into the
    // view; the view is used in the result callback.
    runAsync(&view, [service, id] { (void)service->launchInstance(id, {}, false); },
             [view = &view](AsyncResult<void> result) {
                 if (!result.error()) {
                     view->requestClose();
                     return;
                 }
                 view->toasts().error(QString::fromStdString(describeForWindow(result.error())),
                                      LauncherLaunch::kErrorToastSeconds);
             });
}

} // namespace

void LauncherLaunch::launch(LauncherView& view, const LauncherItem& item)
{
    view.model().setErrorMessage(std::nullopt);
    if (item.instanceID) {
        launchInstance(view, *item.instanceID);
        return;
    }
    launchApplication(view, item);
}

void LauncherLaunch::showLaunchFailureAlert(const std::string& appName, const std::string& message)
{
    // Created without a parent, so the alert does not depend on the launcher's window;
    // WA_DeleteOnClose below is what frees it.
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(),
                                  QString::fromStdString(PluginText::format("launch.failed", LauncherPlugin::pluginID, {appName})));
    alert->setObjectName(QStringLiteral("launcher.launchFailedAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(QString::fromStdString(message));
    // The informative label takes the box's text format only in some styles: set it on the label too.
    for (auto* label : alert->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    QPushButton* ok = alert->addButton(text("action.ok"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("launcher.launchFailedOK"));
    alert->setDefaultButton(ok);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->show();
    // show() does not block as exec() would. With no parent window to carry it forward, the alert
    // is raised and activated explicitly.
    alert->raise();
    alert->activateWindow();
}

} // namespace tessra
