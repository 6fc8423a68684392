#pragma once

#include "TessraCore/Update/AppUpdatePhase.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace tessra {

class TessraAppModel;
class TessraText;

/// The sheet through which the user installs a newer release of the program: the
/// release the last check found with its notes, size and minimum system version, the
/// state of the update, and the install button, which starts the model's download and
/// install (and retries after a failure). It keeps no state of its own and follows the
/// model's release and phase as they change. Cancel is the default and Escape button;
/// while the update runs neither closes the sheet.
class AppUpdateSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize kSize{540, 452};

    explicit AppUpdateSheet(TessraAppModel* model, QWidget* parent = nullptr);

    /// Whether a check, download or install runs.
    [[nodiscard]] static bool isBusy(const AppUpdatePhase& phase) noexcept;
    /// The whole percentage a download fraction shows: the fraction dropped, 0 to 100.
    [[nodiscard]] static int percent(double fraction) noexcept;

    [[nodiscard]] QPushButton* installButton() const noexcept { return m_install; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QWidget* makeRelease();
    [[nodiscard]] QWidget* makeStatus();
    void refresh();
    void showStatus(const AppUpdatePhase& phase);

    TessraAppModel* const m_model;
    TessraText* m_versionLine = nullptr;
    QWidget* m_release = nullptr;
    TessraText* m_notes = nullptr;
    TessraText* m_size = nullptr;
    TessraText* m_minimumSystem = nullptr;
    QWidget* m_busyRow = nullptr;
    TessraText* m_busyText = nullptr;
    QWidget* m_download = nullptr;
    QProgressBar* m_progress = nullptr;
    TessraText* m_downloadText = nullptr;
    QWidget* m_failure = nullptr;
    TessraText* m_failureText = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_install = nullptr;
};

} // namespace tessra
