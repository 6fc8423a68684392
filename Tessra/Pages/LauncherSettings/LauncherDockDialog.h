#pragma once

#include <QDialog>

class QPushButton;

namespace tessra {

/// The question before the Dock's Launchpad tile is replaced or restored: the confirm
/// button first, then "action.cancel", which answers Return and Escape. Window-modal;
/// accepted means confirmed.
class LauncherDockDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Action { replace, restore };

    LauncherDockDialog(Action action, QWidget* parent);

    [[nodiscard]] Action action() const noexcept { return m_action; }
    [[nodiscard]] QPushButton* confirmButton() const noexcept { return m_confirm; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

private:
    const Action m_action;
    QPushButton* const m_confirm;
    QPushButton* const m_cancel;
};

} // namespace tessra
