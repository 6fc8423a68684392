#pragma once

#include <QDialog>

class QPushButton;

namespace tessra {

/// The question before an application goes to the Trash: cancel, move it only, or move it
/// and clean its leftover data. The texts do not name the application. Cancel is the
/// default and the Escape button; the dialog ends with one of the `Choice` codes.
class AppManagerTrashDialog final : public QDialog {
    Q_OBJECT

public:
    enum Choice { cancel = QDialog::Rejected, trashOnly = 1, trashAndClean = 2 };

    explicit AppManagerTrashDialog(QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] QPushButton* trashOnlyButton() const noexcept { return m_trashOnly; }
    [[nodiscard]] QPushButton* trashAndCleanButton() const noexcept { return m_trashAndClean; }

private:
    QPushButton* const m_cancel;
    QPushButton* const m_trashOnly;
    QPushButton* const m_trashAndClean;
};

} // namespace tessra
