#pragma once

#include "Tessra/Pages/Common/DestructiveChoiceDialog.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"

#include <QDialog>

namespace tessra {

class MultiAppView;

/// The confirmation of an instance's deletion: delete and keep its data, delete it with
/// all its files, or cancel. Cancel is the default and the Escape button; neither delete
/// button reacts to Return.
class MultiAppDeleteDialog final : public QDialog {
    Q_OBJECT

public:
    MultiAppDeleteDialog(MultiAppView& page, MultiAppInstance instance, QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* keepDataButton() const noexcept { return m_buttons.keep; }
    [[nodiscard]] QPushButton* deleteFilesButton() const noexcept { return m_buttons.destroy; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_buttons.cancel; }

private:
    const DestructiveChoiceDialog::Buttons m_buttons;
};

} // namespace tessra
