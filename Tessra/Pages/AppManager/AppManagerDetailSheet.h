#pragma once

#include "Tessra/Pages/AppManager/AppManagerCalls.h"
#include "TessraBuiltins/AppManager/ManagedApplication.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace tessra {

class AppManagerTrashDialog;
class TessraText;
class TessraToastCenter;

/// The sheet of one application: its icon, name and bundle identifier, its version,
/// size, path and modification date, the leftover data it keeps, and the actions open,
/// show in the file manager, clean the leftover data and move to the Trash. Window-modal,
/// 520 wide, as high as its content. Work it starts goes on when it closes: the outcome's
/// toast still shows and `onChanged` still runs, but the closed sheet is never touched.
class AppManagerDetailSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 520;
    static constexpr int kIconSize = 52;

    AppManagerDetailSheet(ManagedApplication app, std::optional<std::int64_t> size, const QPixmap& icon,
                          AppManagerCalls calls, TessraToastCenter* toasts, std::function<void()> onChanged,
                          QWidget* parent = nullptr);

    [[nodiscard]] const ManagedApplication& app() const noexcept { return m_app; }
    /// Shows the size the page measured.
    void setSize(std::optional<std::int64_t> size);
    void setIcon(const QPixmap& icon);

    [[nodiscard]] bool isBusy() const noexcept { return m_busy; }
    [[nodiscard]] const std::vector<std::filesystem::path>& dataDirectories() const noexcept { return m_dataDirectories; }
    /// The confirmation while it is open, else null.
    [[nodiscard]] AppManagerTrashDialog* trashDialog() const noexcept { return m_trashDialog; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QWidget* makeInformation();
    [[nodiscard]] QWidget* makeLeftovers();
    [[nodiscard]] QWidget* makeActions();
    [[nodiscard]] QString sizeText() const;
    void loadDataDirectories();
    void showDataDirectories(std::vector<std::filesystem::path> directories);
    void setBusy(bool busy);
    void confirmTrash();
    void cleanLeftovers();
    void moveToTrash(bool alsoClean);

    ManagedApplication m_app;
    std::optional<std::int64_t> m_size;
    QPixmap m_iconPixmap;
    AppManagerCalls m_calls;
    QPointer<TessraToastCenter> m_toasts;
    std::function<void()> m_onChanged;
    std::vector<std::filesystem::path> m_dataDirectories;
    bool m_busy = false;
    QWidget* m_content = nullptr;
    QLabel* m_icon = nullptr;
    TessraText* m_sizeValue = nullptr;
    QVBoxLayout* m_leftoverRows = nullptr;
    QAbstractButton* m_clean = nullptr;
    QAbstractButton* m_trash = nullptr;
    QPointer<AppManagerTrashDialog> m_trashDialog;
};

} // namespace tessra
