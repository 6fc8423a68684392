#pragma once

#include <QDialog>

class QPushButton;

namespace tessra {

class MultiAppView;
class TessraGlassTextField;

/// The rename dialog of an instance: a field holding the page's rename text, OK and
/// Cancel. Return in the field confirms, Escape cancels; the page opens and closes it
/// through its rename target.
class MultiAppRenameDialog final : public QDialog {
    Q_OBJECT

public:
    MultiAppRenameDialog(MultiAppView& page, QWidget* parent = nullptr);

    [[nodiscard]] TessraGlassTextField* field() const noexcept { return m_field; }
    [[nodiscard]] QPushButton* confirmButton() const noexcept { return m_confirm; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

private:
    TessraGlassTextField* const m_field;
    QPushButton* const m_confirm;
    QPushButton* const m_cancel;
};

} // namespace tessra
