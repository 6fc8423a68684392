#include "Tessra/Shell/AppDelegate.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraStyle.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/System/ProcessEnvironment.h"
#include "Tessra/Shell/AfterFirstPaint.h"
#include "Tessra/Shell/ApplicationIcon.h"
#include "Tessra/Shell/DockIntegration.h"
#include "Tessra/Shell/LauncherControl.h"
#include "Tessra/Shell/MainWindow.h"
#include "Tessra/Shell/PendingDeepLink.h"
#include "Tessra/Shell/StatusItem.h"
#include "Tessra/Shell/URLComponents.h"
#include "Tessra/Shortcut/HotKeyManager.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/PluginRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>

#include <exception>

namespace tessra {
namespace {

constexpr std::string_view kScheme = "tessra";

} // namespace

AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent)
    , m_hotKeys(services.hotKeys)
    , m_launcher(std::move(services.launcher))
    , m_dock(services.dock)
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ApplicationIcon::icon());
    // The kit's look for every window: its scroll bars, and light or dark after the palette.
    TessraStyle::install();
    TessraAppearance::shared().followApplicationPalette();
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
}

AppDelegate::~AppDelegate()
{
    m_hotKeys.setOnTrigger({});
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_activityToken = ProcessActivity::begin(ProcessActivity::kUserInitiatedAllowingIdleSystemSleep, std::string(kActivityReason));
    // Opening the toggle URL is all the action does, so it may run on the key tap's thread.
    m_hotKeys.setOnTrigger([launcher = m_launcher] { launcher->toggleLauncher(); });

    auto& center = NotificationCenter::defaultCenter();
    m_registryObserver = center.addObserver(
        std::string(PluginRegistry::didChangeNotification), [this](const Notification&) { pluginRegistryDidChange(); });
    m_showRequestObserver = center.addObserver(
        std::string(LauncherControl::kShowRequestedNotification), [this](const Notification&) { showLauncherRequested(); });

    const bool active = isLauncherPluginEnabled();
    m_launcherActive = active;
    followLauncherPlugin(active);
    if (active) {
        setUpLauncher();
    } else {
        m_hotKeys.setDockReplacementActive(false);
        m_hotKeys.updateF4Interceptor();
    }

    m_statusItem = std::make_unique<StatusItem>();
    connect(m_statusItem.get(), &StatusItem::showWindowRequested, this, &AppDelegate::showMainWindow);
    connect(m_statusItem.get(), &StatusItem::quitRequested, this, &AppDelegate::quit);

    if (std::exchange(m_launchedViaLauncherURL, false)) {
        toggleLauncher();
    } else {
        showMainWindow();
        // The scan of the running programs for a launcher waits until the window is seen.
        if (active)
            AfterFirstPaint::run(*m_mainWindow, [this] {
                if (m_launcherActive == std::optional<bool>(true))
                    m_launcher->ensureLauncherRunning();
            });
    }
    if (std::exchange(m_launchedViaPluginURL, false)) {
        showMainWindow();
        postPendingPluginDeepLink();
    }
    // Once the window is up: building the applet runs tools for up to a second.
    m_dock.refreshHelperIfNeeded();
}

void AppDelegate::followLauncherPlugin(bool active)
{
    // The key tap stays off while the launcher plug-in is disabled.
    if (m_hotKeys.launcherPluginEnabled() != active)
        m_hotKeys.setLauncherPluginEnabled(active);
}

void AppDelegate::setUpLauncher()
{
    m_hotKeys.registerSavedShortcut();
    if (QSettings().value(QLatin1String(kDockReplacementPreferredKey)).toBool() && !m_dock.isReplaced()) {
        try {
            m_dock.replaceLaunchpadTile();
        } catch (const std::exception&) {
            // The tile stays as it is; what the Dock holds is read next.
        }
    }
    const bool replaced = m_dock.isReplaced();
    m_hotKeys.setDockReplacementActive(replaced);
    m_hotKeys.updateF4Interceptor();
    if (replaced && !m_hotKeys.hasF4Interceptor()) {
        m_hotKeys.requestAccessibilityPermission();
        m_hotKeys.observeActivationForRetry();
    }
}

void AppDelegate::tearDownLauncher()
{
    m_hotKeys.unregister();
    m_hotKeys.setDockReplacementActive(false);
    m_hotKeys.updateF4Interceptor();
    m_launcher->quitLauncher();
    if (!m_dock.isReplaced())
        return;
    try {
        m_dock.restoreLaunchpadTile();
    } catch (const std::exception&) {
        // Nothing to tell the user: the helper's tile keeps opening the launcher.
    }
}

void AppDelegate::pluginRegistryDidChange()
{
    const bool active = isLauncherPluginEnabled();
    if (m_launcherActive == active)
        return;
    m_launcherActive = active;
    followLauncherPlugin(active);
    if (active) {
        setUpLauncher();
        m_launcher->ensureLauncherRunning();
    } else {
        tearDownLauncher();
    }
}

bool AppDelegate::launcherIsActive() const
{
    return m_launcherActive.value_or(isLauncherPluginEnabled());
}

void AppDelegate::showLauncherRequested()
{
    if (launcherIsActive())
        MainQueue::runOnMainThread([this] { toggleLauncher(); });
}

void AppDelegate::applicationWillTerminate()
{
    // No transfer keeps the program alive: each ends now and removes its partial file.
    HttpClient::stopAllTransfers();
    m_launcher->quitLauncher();
}

void AppDelegate::openURLs(const std::vector<std::string>& urls)
{
    bool launcherLink = false;
    bool pluginLink = false;
    for (const auto& url : urls) {
        if (isLauncherLink(url)) {
            launcherLink = true;
            continue;
        }
        if (auto pluginID = pluginIDFromDeepLink(url); pluginID && !pluginID->empty()) {
            PendingDeepLink::setPluginID(std::move(*pluginID));
            pluginLink = true;
        }
    }
    if (launcherLink && launcherIsActive()) {
        if (m_statusItem)
            MainQueue::runOnMainThread([this] { toggleLauncher(); });
        else
            m_launchedViaLauncherURL = true;
    }
    if (!pluginLink)
        return;
    if (!m_statusItem) {
        m_launchedViaPluginURL = true;
        return;
    }
    showMainWindow();
    postPendingPluginDeepLink();
}

void AppDelegate::applicationShouldHandleReopen()
{
    showMainWindow();
}

void AppDelegate::showMainWindow()
{
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<MainWindow>();
        connect(m_mainWindow.get(), &MainWindow::quitRequested, this, &AppDelegate::quit);
    }
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void AppDelegate::toggleLauncher()
{
    m_launcher->toggleLauncher();
}

void AppDelegate::postPendingPluginDeepLink()
{
    if (!PendingDeepLink::pluginID())
        return;
    MainQueue::current()->post([] {
        if (PendingDeepLink::pluginID())
            NotificationCenter::defaultCenter().post(std::string(PendingDeepLink::kNotification));
    });
}

void AppDelegate::quit()
{
    // Open sheets and dialogs close first, as they would if the user closed them.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible())
            dialog->reject();
    QCoreApplication::quit();
}

bool AppDelegate::isLauncherPluginEnabled()
{
    const PluginRegistry registry(PluginPaths::defaultPaths(processEnvironment()));
    const auto record = registry.plugin(LauncherPlugin::pluginID);
    return !record || record->enabled;
}

bool AppDelegate::isLauncherLink(std::string_view url)
{
    const auto components = URLComponents::parse(url);
    return components && components->scheme() == kScheme && components->host() == "launcher";
}

std::optional<std::string> AppDelegate::pluginIDFromDeepLink(std::string_view url)
{
    const auto components = URLComponents::parse(url);
    if (!components || components->scheme() != kScheme || !components->host())
        return std::nullopt;
    if (*components->host() == "plugin") {
        const std::string& path = components->path();
        const auto start = path.find_first_not_of('/');
        if (start == std::string::npos)
            return std::nullopt;
        return path.substr(start, path.find('/', start) - start);
    }
    if (*components->host() == "market")
        return components->firstQueryValue("plugin");
    return std::nullopt;
}

} // namespace tessra
