#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraLauncher/Model/LauncherItem.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tessra {

class LauncherDuplicate;
class TessraGlassButton;
class TessraGlassSegmentedControl;
class TessraGlassTextField;
class TessraSettingsHint;
class TessraText;

/// The window-modal sheet over the launcher in which the user names a new instance of an
/// application, may choose an icon for it and picks the engine the analysis proposes. It
/// shows `LauncherDuplicate`'s state and forwards the user's changes; Return creates while
/// Create may be pressed, Esc cancels. Made for one presentation. Main thread.
class LauncherDuplicateSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 460;

    LauncherDuplicateSheet(LauncherDuplicate& state, LauncherItem item, QWidget* parent);
    ~LauncherDuplicateSheet() override;

    /// Whether the previews show the chosen file's own picture (else the application's).
    [[nodiscard]] bool showsChosenIcon() const noexcept { return !m_chosenIcon.isNull(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QWidget* makeCard();
    [[nodiscard]] QWidget* makeNameBlock();
    [[nodiscard]] QWidget* makeEngineBlock();
    [[nodiscard]] QWidget* makeButtons();

    /// Shows the state's values.
    void refresh();
    void refreshEngines();
    void refreshPreviews();
    /// Loads `path`'s picture on the pool into the item's or the chosen preview.
    void loadPreview(const std::filesystem::path& path, bool chosen);

    LauncherDuplicate& m_state;
    const LauncherItem m_item;
    QImage m_itemIcon;
    QImage m_chosenIcon;
    std::optional<std::filesystem::path> m_shownIconURL;
    std::uint64_t m_iconRequest = 0;
    std::vector<MultiAppEngine> m_shownOptions;
    std::optional<MultiAppEngine> m_shownRecommendation;

    QLabel* m_headerIcon = nullptr;
    QLabel* m_rowIcon = nullptr;
    TessraGlassTextField* m_nameField = nullptr;
    TessraGlassButton* m_restoreDefault = nullptr;
    QWidget* m_analyzing = nullptr;
    QVBoxLayout* m_engineColumn = nullptr;
    TessraGlassSegmentedControl* m_enginePicker = nullptr;
    TessraSettingsHint* m_caption = nullptr;
    TessraGlassButton* m_createButton = nullptr;
};

} // namespace tessra
