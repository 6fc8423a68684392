/*
 * Drives the launcher process from start-up to quit and decides when its window is shown.
 * didFinishLaunching builds the controller, and until then openURL can only store its action,
 * which the start-up performs at its end. URLs and the distributed toggle both go through
 * performURLAction, so they share one set of rules.
 */
#include "TessraLauncher/Shell/LauncherProcessDelegate.h"

#include "Platform/Qt/DistributedNotificationCenter.h"
#include "Platform/System/ProcessEnvironment.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/Shell/LauncherURL.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace tessra {

LauncherProcessDelegate::LauncherProcessDelegate(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
}

LauncherProcessDelegate::LauncherProcessDelegate()
    : LauncherProcessDelegate(Environment{
        [] { return std::make_shared<MultiAppService>(PluginPaths::defaultPaths(processEnvironment())); },
        [] { QCoreApplication::quit(); },
        {},
    })
{
}

LauncherProcessDelegate::~LauncherProcessDelegate() = default;

void LauncherProcessDelegate::didFinishLaunching(const std::vector<std::string>& options)
{
    m_activity = ProcessActivity::begin(ProcessActivity::kUserInitiatedAllowingIdleSystemSleep, "Launcher ready");
    const std::shared_ptr<MultiAppService> service = m_environment.makeService();
    m_controller = std::make_unique<LauncherWindowController>(service);
    // The hook runs before the model check below; if it installs a model, the first reload and the
    // window creation here are skipped.
    if (m_environment.prepareController)
        m_environment.prepareController(*m_controller);

    const DistributedNotificationCenter notifications;
    // The guarded pointer turns a notification that arrives after the delegate's end into a no-op.
    m_toggleObserver = notifications.addObserver(LauncherNames::kToggleNotification, [self = QPointer(this)] {
        if (self)
            self->toggle();
    });
    m_quitObserver = notifications.addObserver(LauncherNames::kQuitNotification, [self = QPointer(this)] {
        if (self && self->m_environment.quit)
            self->m_environment.quit();
    });

    if (m_controller->model() == nullptr) {
        m_controller->setModel(std::make_unique<LauncherModel>(service));
        m_controller->model()->reload();
        m_controller->makeWindow();
    }

    if (m_pendingURLAction) {
        // The stored action is emptied before it is performed, and the local string keeps the text
        // alive for the string_view parameter.
        const std::string action = std::exchange(m_pendingURLAction, std::nullopt).value();
        performURLAction(action);
        return;
    }
    // A pending URL has already returned above, so it wins over this argument.
    if (std::ranges::find(options, LauncherNames::kStartArgument) != options.end())
        return;
    QTimer::singleShot(kFirstShowDelay, this, [this] {
        // Checked when the timer fires: a hide URL at 200 ms keeps the window hidden at 600 ms.
        if (!m_didOpenViaURL && m_controller)
            m_controller->show();
    });
}

void LauncherProcessDelegate::openURL(std::string_view url)
{
    auto action = LauncherURL::action(url);
    if (!action)
        return;
    m_didOpenViaURL = true;
    if (m_controller) {
        performURLAction(*action);
        return;
    }
    m_pendingURLAction = std::move(action); // only the last one before the start-up counts
}

void LauncherProcessDelegate::reopen()
{
    // Counted from the delegate's construction on a steady clock: a reopen after 500 ms is
    // ignored, one after 1.5 s shows the window.
    if (std::chrono::steady_clock::now() - m_launchTime > kReopenGrace && m_controller)
        m_controller->show();
}

void LauncherProcessDelegate::performURLAction(std::string_view action)
{
    if (!m_controller)
        return;
    if (action == LauncherNames::kShowAction) {
        m_controller->show();
        return;
    }
    if (action == LauncherNames::kHideAction) {
        m_controller->hide();
        return;
    }
    // Reached by the toggle action and by any unknown one, such as an unfamiliar URL host.
    if (m_controller->isShown())
        m_controller->hide();
    else
        m_controller->show();
}

void LauncherProcessDelegate::toggle()
{
    performURLAction(LauncherNames::kToggleAction);
}

} // namespace tessra
