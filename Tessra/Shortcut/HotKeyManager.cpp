/*
 * Keeps the launcher's shortcut in force by two means: m_hotKey, a grabbed key combination, and
 * m_f4Interceptor, the key tap. registerShortcut() drops both before it sets up the new choice,
 * and updateF4Interceptor() later starts or stops the tap as the shortcut, the Dock flag and the
 * plug-in flag change. Combination presses are queued to this object's thread and tap presses
 * arrive on the tap's own; both end in trigger(), so the action is guarded by a mutex.
 */
#include "Tessra/Shortcut/HotKeyManager.h"

#include "Platform/Qt/X11KeyGrabber.h"
#include "Platform/SystemLog.h"
#include "Tessra/Shortcut/LaunchpadKeyInterceptor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSettings>
#include <QString>

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <utility>

namespace tessra {
namespace {

constexpr auto kSettingsKey = "TessraLauncherHotKey";
constexpr auto kHotKeyThreadName = "Tessra.HotKey";

/// The keys of a shortcut registered as a key combination; none for `f4` and `disabled`.
std::optional<X11KeyGrabber::KeyCombination> keyCombination(HotKeyManager::Shortcut shortcut)
{
    using Shortcut = HotKeyManager::Shortcut;
    using Grabber = X11KeyGrabber;
    // Option stands for Alt and Command for Super, so `optionCommandSpace` is Alt+Super+Space.
    switch (shortcut) {
    case Shortcut::optionCommandSpace:
        return Grabber::KeyCombination{XK_space, Grabber::alt | Grabber::super};
    case Shortcut::optionSpace:
        return Grabber::KeyCombination{XK_space, Grabber::alt};
    case Shortcut::controlSpace:
        return Grabber::KeyCombination{XK_space, Grabber::control};
    case Shortcut::controlOptionL:
        return Grabber::KeyCombination{XK_l, Grabber::control | Grabber::alt};
    case Shortcut::f4:
    case Shortcut::disabled:
        break;
    }
    return std::nullopt;
}

HotKeyManager::Shortcut savedShortcut()
{
    const auto text = QSettings().value(kSettingsKey).toString().toStdString();
    return fromRawValue<HotKeyManager::Shortcut>(text).value_or(HotKeyManager::Shortcut::optionCommandSpace);
}

} // namespace

HotKeyManager::HotKeyManager(QObject* parent)
    : QObject(parent)
    , m_current(savedShortcut())
{
}

HotKeyManager::~HotKeyManager()
{
    // The grab threads call into this object: they end before it does.
    m_f4Interceptor.reset();
    m_hotKey.reset();
}

HotKeyManager& HotKeyManager::shared()
{
    // The pointer turns null when the application object deletes the manager, so a later call
    // makes a new one instead of returning a dangling reference.
    static QPointer<HotKeyManager> manager;
    if (!manager)
        manager = new HotKeyManager(QCoreApplication::instance());
    return *manager;
}

bool HotKeyManager::registerShortcut(Shortcut shortcut)
{
    unregister();
    switch (shortcut) {
    case Shortcut::disabled:
        m_current = shortcut;
        saveShortcut();
        updateF4Interceptor();
        return true;
    case Shortcut::f4:
        // Set before the tap is tried: after a failed start, keyTapWanted() needs `f4` here for
        // the retry on activation to go ahead.
        m_current = shortcut;
        saveShortcut();
        if (startF4Interceptor())
            return true;
        requestAccessibilityPermission();
        observeActivationForRetry();
        return false;
    default:
        return registerKeyCombination(shortcut);
    }
}

bool HotKeyManager::registerKeyCombination(Shortcut shortcut)
{
    const auto combination = keyCombination(shortcut);
    // The callback runs on the grabber's thread, so the press is posted to this object's thread,
    // where m_hotKey can be read without a lock. Releases are dropped.
    auto grabber = X11KeyGrabber::connect(kHotKeyThreadName, [this](const X11KeyGrabber::KeyEvent& event) {
        if (event.pressed && event.combination)
            QMetaObject::invokeMethod(this, [this] { handleHotKeyPress(); }, Qt::QueuedConnection);
    });
    // Nothing is stored until the grab succeeds. On a refusal the local grabber ends here, and
    // m_current still names the refused shortcut, which registerSavedShortcut() relies on.
    if (!grabber || !combination || !grabber->grab(*combination))
        return false;
    m_hotKey = std::move(grabber);
    m_current = shortcut;
    saveShortcut();
    updateF4Interceptor();
    return true;
}

bool HotKeyManager::registerSavedShortcut()
{
    if (registerShortcut(m_current))
        return true;
    // No fallback for `f4`: its tap may still start on a later activation, and a fallback that
    // registered would overwrite the saved choice.
    if (m_current == Shortcut::f4) {
        writeSystemLog("Tessra launcher: F4 事件监听未启动，等待辅助功能授权");
        return false;
    }
    // The shortcut just refused is skipped. A fallback that works becomes current and is saved:
    // with `controlSpace` refused and `optionCommandSpace` granted, the next start begins with the
    // latter.
    for (const auto fallback : {Shortcut::optionCommandSpace, Shortcut::controlOptionL, Shortcut::optionSpace}) {
        if (fallback != m_current && registerShortcut(fallback))
            return true;
    }
    writeSystemLog("Tessra launcher: 无法注册任何全局快捷键");
    return false;
}

void HotKeyManager::unregister()
{
    m_hotKey.reset();
    m_f4Interceptor.reset();
}

void HotKeyManager::saveShortcut() const
{
    const auto text = rawValue(m_current);
    QSettings().setValue(kSettingsKey, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// A disabled plug-in outweighs the rest. With it enabled, `disabled` and a replaced Dock tile
// still want the tap.
bool HotKeyManager::keyTapWanted() const noexcept
{
    return m_launcherPluginEnabled && (m_current == Shortcut::f4 || m_dockReplacementActive);
}

void HotKeyManager::updateF4Interceptor()
{
    if (!keyTapWanted()) {
        m_f4Interceptor.reset();
        return;
    }
    if (!startF4Interceptor())
        observeActivationForRetry();
}

bool HotKeyManager::startF4Interceptor()
{
    // A running tap is kept, so repeated updates do not release and grab the keys again.
    if (m_f4Interceptor && m_f4Interceptor->isRunning())
        return true;
    auto interceptor = std::make_unique<LaunchpadKeyInterceptor>([this] { trigger(); });
    // Stored only once started, so a non-null m_f4Interceptor means a tap that did start;
    // retryKeyTapOnActivation() tests just that.
    if (interceptor->start()) {
        m_f4Interceptor = std::move(interceptor);
        return true;
    }
    m_f4Interceptor.reset();
    const bool trusted = X11KeyGrabber::isInputMonitoringTrusted();
    writeSystemLog(std::string("Tessra: F4 事件监听启动失败，辅助功能=") + (trusted ? "true" : "false"));
    return false;
}

void HotKeyManager::requestAccessibilityPermission()
{
    // The X11 layer always answers trusted; a tap that did not start waits for the activation retry.
}

void HotKeyManager::observeActivationForRetry()
{
    // Without a GUI application there is no activation to wait for, and no retry is set up. The
    // connection is never undone, so the handler checks each time whether a tap is still wanted.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (m_observesActivation || application == nullptr)
        return;
    connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            retryKeyTapOnActivation();
    });
    m_observesActivation = true;
}

void HotKeyManager::retryKeyTapOnActivation()
{
    if (keyTapWanted() && !m_f4Interceptor)
        static_cast<void>(startF4Interceptor());
}

void HotKeyManager::setLauncherPluginEnabled(bool enabled)
{
    m_launcherPluginEnabled = enabled;
    updateF4Interceptor();
}

void HotKeyManager::setOnTrigger(std::function<void()> action)
{
    const std::lock_guard lock(m_onTriggerMutex);
    m_onTrigger = std::move(action);
}

void HotKeyManager::handleHotKeyPress()
{
    // A press queued before the combination was removed no longer counts.
    if (m_hotKey)
        trigger();
}

void HotKeyManager::trigger() const
{
    // The action is copied under the lock and run outside it: a slow action does not hold up
    // setOnTrigger(), and one that calls setOnTrigger() itself does not deadlock. A replaced
    // action may therefore still be finishing after setOnTrigger() returns.
    std::function<void()> action;
    {
        const std::lock_guard lock(m_onTriggerMutex);
        action = m_onTrigger;
    }
    if (action)
        action();
}

} // namespace tessra
