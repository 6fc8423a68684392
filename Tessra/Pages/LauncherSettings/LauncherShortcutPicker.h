#pragma once

#include "Tessra/Shortcut/HotKeyManager.h"

#include <QWidget>

#include <array>

class QMenu;

namespace tessra {

class TessraText;

/// The launcher shortcut's picker: a capsule with the shortcut's label and an up-down
/// chevron that opens a menu of the six shortcuts, the shown one checked. Choosing one
/// emits `chosen`; what is shown changes only through `setShortcut`.
class LauncherShortcutPicker final : public QWidget {
    Q_OBJECT

public:
    /// The order of the menu.
    static constexpr std::array kShortcuts{
        HotKeyManager::Shortcut::optionCommandSpace, HotKeyManager::Shortcut::optionSpace,
        HotKeyManager::Shortcut::controlSpace,       HotKeyManager::Shortcut::controlOptionL,
        HotKeyManager::Shortcut::f4,                 HotKeyManager::Shortcut::disabled};

    explicit LauncherShortcutPicker(HotKeyManager::Shortcut shown, QWidget* parent = nullptr);

    /// "⌥⌘Space" … "F4"; the host table's "hotkey.disabled" for `disabled`.
    [[nodiscard]] static QString label(HotKeyManager::Shortcut shortcut);

    [[nodiscard]] HotKeyManager::Shortcut shortcut() const noexcept { return m_shown; }
    void setShortcut(HotKeyManager::Shortcut shortcut);
    [[nodiscard]] QMenu* menu() const noexcept { return m_menu; }
    [[nodiscard]] QString shownLabel() const;

signals:
    void chosen(HotKeyManager::Shortcut shortcut);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    HotKeyManager::Shortcut m_shown;
    TessraText* const m_label;
    QMenu* const m_menu;
};

} // namespace tessra
