#pragma once

#include "Tessra/Pages/StorageCleaner/LargeFilesSheet.h"
#include "Tessra/Pages/StorageCleaner/StorageCleanerCalls.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QVBoxLayout;

namespace tessra {

class CleanerConfirmDialog;
class PageToolbar;
class TessraAppModel;
class TessraProgressSpinner;
class TessraText;
class TessraToastCenter;

/// The storage cleaner's page: one card per kind of target (caches, logs, developer
/// caches) with a tick and the measured size of each, a summary of the ticked bytes, and
/// in the toolbar measure again, find large files, storage settings, empty the Trash and
/// clean the ticked targets (the user caches only after the confirming word is typed).
/// Each time the page is shown the default targets are ticked and measured again, at most
/// three at once on the worker pool.
class StorageCleanerPage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSizesAtOnce = 3;
    static constexpr std::int64_t kLargeFileThreshold = 1073741824;
    static constexpr int kLargeFileLimit = 20;

    /// `toolbar` receives the page's buttons; without one the page makes its own.
    StorageCleanerPage(TessraAppModel* model, PageToolbar* toolbar,
                       StorageCleanerCalls calls = StorageCleanerCalls::standard(), QWidget* parent = nullptr);

    /// The targets of every kind again, the cache and log targets ticked, then `scanSizes()`.
    void reloadTargets();
    /// Measures every target, at most three at once, in list order; nothing without targets.
    void scanSizes();
    /// Unticks the kind's targets when all are ticked, else ticks them all.
    void toggleKind(CleanerTarget::Kind kind);
    /// Cleans the ticked targets; with the user caches among them, after the typed word.
    void cleanSelected();
    void findLargeFiles();
    /// Asks, then empties the Trash.
    void askEmptyTrash();

    [[nodiscard]] const std::vector<CleanerTarget>& targets() const noexcept { return m_targets; }
    [[nodiscard]] const std::map<std::string, std::int64_t>& sizes() const noexcept { return m_sizes; }
    [[nodiscard]] const std::set<std::string>& selected() const noexcept { return m_selected; }
    /// A size scan or a large-file search runs; each one that ends clears it.
    [[nodiscard]] bool isScanning() const noexcept { return m_isScanning; }
    [[nodiscard]] bool isBusy() const noexcept { return m_isBusy; }
    /// The sum of the measured sizes of the ticked targets.
    [[nodiscard]] std::int64_t selectedBytes() const;
    /// The open large files sheet, else null.
    [[nodiscard]] LargeFilesSheet* largeFilesSheet() const noexcept { return m_sheet.data(); }
    [[nodiscard]] CleanerConfirmDialog* cleanCacheDialog() const noexcept { return m_cleanCacheDialog; }
    [[nodiscard]] CleanerConfirmDialog* emptyTrashDialog() const noexcept { return m_emptyTrashDialog; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct RowViews {
        QCheckBox* check = nullptr;
        TessraText* size = nullptr;
    };

    void addToolbarButtons(PageToolbar& toolbar);
    void buildCards();
    [[nodiscard]] QWidget* makeCard(CleanerTarget::Kind kind, QWidget* parent);
    [[nodiscard]] QWidget* makeRow(const CleanerTarget& target, QWidget* parent);
    [[nodiscard]] std::vector<CleanerTarget> selectedTargets() const;
    void setTicked(const std::string& key, bool ticked);
    void confirmCacheClean();
    void performClean();
    void runEmptyTrash();
    /// What the clean and the emptying of the Trash report to.
    [[nodiscard]] QObject* outcomeContext();
    /// Shows the flags, the sizes, the ticks and the summary as they are now.
    void refreshState();

    QPointer<TessraToastCenter> m_toasts;
    const StorageCleanerCalls m_calls;

    std::vector<CleanerTarget> m_targets;
    std::map<std::string, std::int64_t> m_sizes;
    std::set<std::string> m_selected;
    bool m_isScanning = false;
    bool m_isBusy = false;
    QPointer<LargeFilesSheet> m_sheet;

    QAbstractButton* m_scanButton = nullptr;
    QAbstractButton* m_largeFilesButton = nullptr;
    QAbstractButton* m_emptyTrashButton = nullptr;
    QAbstractButton* m_cleanButton = nullptr;
    TessraText* m_summary = nullptr;
    TessraProgressSpinner* m_spinner = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QWidget* m_cards = nullptr;
    std::map<std::string, RowViews> m_rows;
    CleanerConfirmDialog* m_cleanCacheDialog = nullptr;
    CleanerConfirmDialog* m_emptyTrashDialog = nullptr;
};

} // namespace tessra
