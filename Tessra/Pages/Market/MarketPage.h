#pragma once

#include "Tessra/Pages/Common/PageRules.h"

#include <QWidget>

class QScrollArea;
class QStackedLayout;

namespace tessra {

class MarketEntryGrid;
class TessraAppModel;
class TessraGlassSegmentedControl;
class TessraPlainSymbolButton;

/// The market: every catalogue entry of the model's `market`, as a grid of cards or a
/// list of rows, with a toolbar that switches the layout and refreshes the catalogues.
/// It loads nothing when shown; its only state is the layout, which starts at the one it
/// is given (the window keeps the user's choice while it lives).
class MarketPage final : public QWidget {
    Q_OBJECT

public:
    enum class Layout { grid, list };

    /// The content's inset from the page's edges.
    static constexpr int kContentInset = PageRules::kPagePadding;
    /// The height of the empty state.
    static constexpr int kEmptyHeight = 260;

    explicit MarketPage(TessraAppModel* model, QWidget* parent = nullptr);
    MarketPage(TessraAppModel* model, Layout layout, QWidget* parent = nullptr);

    [[nodiscard]] Layout marketLayout() const noexcept { return m_layout; }
    /// Shows the entries in the other style at once.
    void setMarketLayout(Layout layout);

    [[nodiscard]] MarketEntryGrid* entries() const noexcept { return m_entries; }

signals:
    /// The user chose the other layout.
    void marketLayoutChosen(Layout layout);

private:
    [[nodiscard]] QWidget* makeToolbar();
    void showMarket();
    void showRefreshing();

    TessraAppModel* const m_model;
    Layout m_layout = Layout::grid;
    QScrollArea* const m_scrollArea;
    MarketEntryGrid* m_entries = nullptr;
    QWidget* m_empty = nullptr;
    TessraGlassSegmentedControl* m_layoutSwitch = nullptr;
    TessraPlainSymbolButton* m_refreshButton = nullptr;
};

} // namespace tessra
