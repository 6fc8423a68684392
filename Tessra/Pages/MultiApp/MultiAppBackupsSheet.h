#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppBackupRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace tessra {

class MultiAppService;
class TessraProgressSpinner;
class TessraText;
class ToggleSwitch;

/// The window-modal sheet that lists the backups of one instance, newest first, makes a
/// new one (with or without its data) and restores the instance from any of them. The
/// outcome shows as a green line, a failure as a red one; the sheet stays open. Escape
/// closes it, no button answers Return.
///
/// Backups and restores run on the pool and report through `context` (the page), so one
/// that ends after the sheet closed still calls `onChanged`.
class MultiAppBackupsSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 600;

    MultiAppBackupsSheet(MultiAppInstance instance, std::shared_ptr<MultiAppService> service, QObject* context,
                         std::function<void()> onChanged, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<MultiAppBackupRecord>& backups() const noexcept { return m_backups; }
    [[nodiscard]] bool includeDataInBackup() const noexcept { return m_includeData; }
    [[nodiscard]] bool restoreUserData() const noexcept { return m_restoreData; }
    [[nodiscard]] bool isWorking() const noexcept { return m_isWorking; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const noexcept { return m_errorMessage; }
    [[nodiscard]] const std::optional<QString>& message() const noexcept { return m_message; }

    /// Reads the instance's backups again; the messages stay.
    void reload();
    void createBackup();
    void restore(const MultiAppBackupRecord& record);

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QWidget* makeControls();
    [[nodiscard]] QWidget* makeToggle(ToggleSwitch*& toggle, const char* key, const char* name);
    [[nodiscard]] QWidget* makeRow(const MultiAppBackupRecord& record);
    void begin();
    void showSuccess(const QString& message);
    void showFailure(std::exception_ptr error);
    void refresh();
    void refreshList();

    const MultiAppInstance m_instance;
    const std::shared_ptr<MultiAppService> m_service;
    const QPointer<QObject> m_context;
    const std::function<void()> m_onChanged;

    std::vector<MultiAppBackupRecord> m_backups;
    bool m_includeData = false;
    bool m_restoreData = false;
    bool m_isWorking = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_message;

    ToggleSwitch* m_includeToggle = nullptr;
    ToggleSwitch* m_restoreToggle = nullptr;
    QPushButton* m_createButton = nullptr;
    QPushButton* m_refreshButton = nullptr;
    TessraText* m_restoreHint = nullptr;
    TessraText* m_messageLine = nullptr;
    TessraText* m_errorLine = nullptr;
    QVBoxLayout* m_rows = nullptr;
    std::vector<QPushButton*> m_restoreButtons;
    TessraProgressSpinner* m_spinner = nullptr;
};

} // namespace tessra
