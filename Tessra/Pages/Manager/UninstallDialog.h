#pragma once

#include "Tessra/Pages/Common/DestructiveChoiceDialog.h"

#include <QDialog>

namespace tessra {

/// The confirmation of an uninstall: keep the plug-in's data, delete it too, or cancel.
/// Cancel is the default and the Escape button. It ends with one of the `Choice` codes.
class UninstallDialog final : public QDialog {
    Q_OBJECT

public:
    enum Choice { cancel = QDialog::Rejected, keepData = 1, purgeData = 2 };

    /// `name` is the plug-in's display name, shown as plain text.
    UninstallDialog(const QString& name, QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* keepDataButton() const noexcept { return m_buttons.keep; }
    [[nodiscard]] QPushButton* purgeDataButton() const noexcept { return m_buttons.destroy; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_buttons.cancel; }

private:
    const DestructiveChoiceDialog::Buttons m_buttons;
};

} // namespace tessra
