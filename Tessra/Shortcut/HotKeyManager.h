#pragma once

#include "TessraCore/Foundation/RawValue.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <mutex>

namespace tessra {

class LaunchpadKeyInterceptor;
class X11KeyGrabber;

/// The one global shortcut that toggles the launcher: a system-wide key combination,
/// the F4 key tap (which also catches the Launchpad key), or none. The tap also runs
/// while the Dock's Launchpad tile is replaced, whatever the shortcut. The chosen
/// shortcut is kept in the settings under "TessraLauncherHotKey". Main thread.
class HotKeyManager final : public QObject {
    Q_OBJECT

public:
    enum class Shortcut { optionCommandSpace, optionSpace, controlSpace, controlOptionL, f4, disabled };

    /// Reads the saved shortcut; a missing or unknown value gives `optionCommandSpace`.
    explicit HotKeyManager(QObject* parent = nullptr);
    ~HotKeyManager() override;

    /// The program's manager, made on first use and owned by the application object.
    [[nodiscard]] static HotKeyManager& shared();

    /// Makes `shortcut` the active one; true when it is in force. A refused key
    /// combination (another program holds it) leaves `current()` as it was and no
    /// shortcut in force; `f4` and `disabled` are saved whether or not the tap starts.
    [[nodiscard]] bool registerShortcut(Shortcut shortcut);
    /// Registers the saved shortcut; when the server refuses a key combination, tries
    /// `optionCommandSpace`, `controlOptionL` and `optionSpace` in turn. True when one is in force.
    bool registerSavedShortcut();
    /// Removes the key combination and stops the key tap.
    void unregister();
    void saveShortcut() const;
    /// Starts or stops the key tap after `current()`, the Dock tile and the launcher plug-in.
    void updateF4Interceptor();
    [[nodiscard]] bool startF4Interceptor();
    /// X11 lets every program grab keys, so there is never a permission to ask for.
    void requestAccessibilityPermission();
    /// Once: retries a wanted key tap that did not start each time the program becomes active.
    void observeActivationForRetry();

    [[nodiscard]] Shortcut current() const noexcept { return m_current; }
    [[nodiscard]] bool dockReplacementActive() const noexcept { return m_dockReplacementActive; }
    /// Set before `updateF4Interceptor()`.
    void setDockReplacementActive(bool replaced) noexcept { m_dockReplacementActive = replaced; }
    [[nodiscard]] bool hasF4Interceptor() const noexcept { return m_f4Interceptor != nullptr; }
    [[nodiscard]] bool hasHotKey() const noexcept { return m_hotKey != nullptr; }

    /// While the launcher plug-in is disabled the key tap stays off, though `current()`
    /// and the saved shortcut stay `f4`; enabling it lets the tap run again.
    void setLauncherPluginEnabled(bool enabled);
    [[nodiscard]] bool launcherPluginEnabled() const noexcept { return m_launcherPluginEnabled; }

    /// What a trigger does. Key-combination presses call it on the main thread, the key
    /// tap on its own thread, so it must be safe to run off the main thread.
    void setOnTrigger(std::function<void()> action);

private:
    [[nodiscard]] bool registerKeyCombination(Shortcut shortcut);
    [[nodiscard]] bool keyTapWanted() const noexcept;
    void handleHotKeyPress();
    void retryKeyTapOnActivation();
    void trigger() const;

    // Declared first so the grab threads, which call it, are gone before it.
    mutable std::mutex m_onTriggerMutex;
    std::function<void()> m_onTrigger;

    std::unique_ptr<X11KeyGrabber> m_hotKey;
    std::unique_ptr<LaunchpadKeyInterceptor> m_f4Interceptor;
    bool m_observesActivation = false;
    bool m_dockReplacementActive = false;
    bool m_launcherPluginEnabled = true;
    Shortcut m_current = Shortcut::optionCommandSpace;
};

template <>
struct RawValueTable<HotKeyManager::Shortcut> {
    using Shortcut = HotKeyManager::Shortcut;
    static constexpr std::array entries{
        RawValueEntry{Shortcut::optionCommandSpace, "optionCommandSpace"},
        RawValueEntry{Shortcut::optionSpace, "optionSpace"},
        RawValueEntry{Shortcut::controlSpace, "controlSpace"},
        RawValueEntry{Shortcut::controlOptionL, "controlOptionL"},
        RawValueEntry{Shortcut::f4, "f4"},
        RawValueEntry{Shortcut::disabled, "disabled"},
    };
};

} // namespace tessra
