#pragma once

#include <QDialog>

class QPushButton;

namespace tessra {

/// The confirmation of an uninstall: keep the plug-in's data, delete it too, or cancel.
/// Cancel is the default and the Escape button. It ends with one of the `Choice` codes.
class UninstallDialog final : public QDialog {
    Q_OBJECT

public:
    enum Choice { cancel = QDialog::Rejected, keepData = 1, purgeData = 2 };

    /// `name` is the plug-in's display name, shown as plain text.
    UninstallDialog(const QString& name, QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* keepDataButton() const noexcept { return m_keep; }
    [[nodiscard]] QPushButton* purgeDataButton() const noexcept { return m_purge; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

private:
    QPushButton* const m_keep;
    QPushButton* const m_purge;
    QPushButton* const m_cancel;
};

} // namespace tessra
