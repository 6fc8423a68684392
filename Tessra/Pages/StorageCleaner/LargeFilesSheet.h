#pragma once

#include "Tessra/Pages/StorageCleaner/StorageCleanerCalls.h"
#include "TessraBuiltins/StorageCleaner/LargeFile.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace tessra {

class TessraToastCenter;

/// The large files a search found, largest first: each with its name, path and size, a
/// link that shows it in the file manager and one that moves it to the Trash at once. A
/// file moved away leaves the list; an emptied list stays open. Window-modal, 620 × 460;
/// the close button and Escape close it.
class LargeFilesSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize kSize{620, 460};

    LargeFilesSheet(std::vector<LargeFile> items, StorageCleanerCalls calls, QPointer<TessraToastCenter> toasts,
                    QWidget* parent = nullptr);

    /// What the sheet still lists.
    [[nodiscard]] const std::vector<LargeFile>& items() const noexcept { return m_items; }

    /// Moves `file` to the Trash on the worker pool; on success every entry of its path
    /// leaves the list. The toast shows also when the sheet is closed by then.
    void moveToTrash(const LargeFile& file);

private:
    void showItems();
    [[nodiscard]] QWidget* makeRow(const LargeFile& file, QWidget* parent);
    void removePath(const std::string& path);

    std::vector<LargeFile> m_items;
    const StorageCleanerCalls m_calls;
    QPointer<TessraToastCenter> m_toasts;
    QStackedLayout* m_body = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace tessra
