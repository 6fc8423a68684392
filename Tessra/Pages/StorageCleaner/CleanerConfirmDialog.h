#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tessra {

/// The storage cleaner's questions: a title, a message, optionally a field for a word to
/// type, Cancel (the default and the Escape button) and a destructive confirm button.
/// Window-modal; `open()` shows it with the field empty.
class CleanerConfirmDialog final : public QDialog {
    Q_OBJECT

public:
    /// A `placeholder` gives the dialog its text field.
    CleanerConfirmDialog(const QString& title, const QString& message, const QString& confirmTitle,
                         const QString& placeholder, QWidget* parent = nullptr);

    /// Empties the field, then shows the dialog.
    void open() override;

    /// The typed text, emptying the field.
    [[nodiscard]] QString takeTypedText();

    /// The text field, null without one.
    [[nodiscard]] QLineEdit* field() const noexcept { return m_field; }

private:
    QLineEdit* m_field = nullptr;
    QPushButton* const m_cancel;
    QPushButton* const m_confirm;
};

} // namespace tessra
