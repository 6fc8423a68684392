#pragma once

#include <QString>

class QDialog;
class QPushButton;

/// A confirmation with three answers: go ahead and keep the data, go ahead and delete the
/// data too (drawn in red), or cancel. Cancel is the default and the Escape button; neither
/// other button reacts to Return.
namespace tessra::DestructiveChoiceDialog {

/// The dialog's texts, in the page's language; the message is shown as plain text.
struct Texts {
    QString title;
    QString message;
    QString keep;
    QString destroy;
    QString cancel;
};

/// The object names tests and callers find the parts by.
struct Names {
    const char* title;
    const char* message;
    const char* keep;
    const char* destroy;
    const char* cancel;
};

struct Buttons {
    QPushButton* keep = nullptr;
    QPushButton* destroy = nullptr;
    QPushButton* cancel = nullptr;
};

/// Draws `button`'s text in the scheme's red, the look of a choice that deletes.
void paintDestructive(QPushButton& button);

/// Gives `dialog` its title, the title and message lines and the row of the three buttons
/// at its trailing edge; the caller connects the buttons and sets the width.
[[nodiscard]] Buttons build(QDialog& dialog, const Texts& texts, const Names& names);

} // namespace tessra::DestructiveChoiceDialog
