#pragma once

#include "TessraCore/Host/NavigationEntry.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace tessra {

class AdaptiveGridLayout;
class AppUpdateCard;
class HomeToolTile;
class PageToolbar;
class PluginUpdatesPanel;
class TessraAppModel;
class TessraGlassIconButton;

/// The main window's start page: the program's icon and name, the notice of a newer
/// release of the program, the available plug-in updates with update all, and the
/// sidebar's tools as tiles that open their pages. Everything shown comes from the
/// model; every action goes through it, except the folder button, which opens the
/// data root with the desktop's default handler.
class HomePage final : public QWidget {
    Q_OBJECT

public:
    /// Opens a URL as the desktop does; the outcome is ignored.
    using OpenURL = std::function<void(const std::string& url)>;

    static constexpr int kMinimumTileWidth = 230;
    static constexpr int kTileSpacing = 14;
    static constexpr int kEmptyStateHeight = 220;

    /// `openURL` (run on a worker; it throws when the URL does not open) defaults to the
    /// desktop's handler.
    HomePage(TessraAppModel* model, QWidget* parent = nullptr, OpenURL openURL = {});

    /// The tiles, in the order of the model's navigation entries; makes those not made yet.
    [[nodiscard]] const std::vector<HomeToolTile*>& tiles();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillContent(QWidget* content);
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QWidget* makeTools();
    void makeToolbar();
    void openDataFolder();
    void refreshAppUpdate();
    void refreshUpdates();
    void refreshTools();
    /// Gives each tool tile the icon the model holds now.
    void showToolIcons();
    void clearTools();
    [[nodiscard]] HomeToolTile* makeTile(const NavigationEntry& entry);
    void makeTilesInView();
    void fillGrid();
    void finishTiles();

    TessraAppModel* const m_model;
    const OpenURL m_openURL;
    PageToolbar* m_toolbar = nullptr;
    AppUpdateCard* m_appUpdate = nullptr;
    PluginUpdatesPanel* m_updates = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_toolGrid = nullptr;
    AdaptiveGridLayout* m_toolLayout = nullptr;
    QWidget* m_toolsEmpty = nullptr;
    /// One tool of the grid: its tile once made, until then the empty place that holds its room.
    struct ToolSlot {
        NavigationEntry entry;
        HomeToolTile* tile = nullptr;
        QWidget* place = nullptr;
    };
    std::vector<ToolSlot> m_slots;
    /// Every tile, in order, once all are made.
    std::vector<HomeToolTile*> m_tiles;
    /// Whether the page was painted once: from then on every tile is made at once.
    bool m_painted = false;
};

} // namespace tessra
