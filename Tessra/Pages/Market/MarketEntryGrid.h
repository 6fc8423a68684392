#pragma once

#include "Tessra/Pages/Market/MarketPluginView.h"
#include "TessraCore/Repository/CatalogPluginSource.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QAbstractScrollArea;

namespace tessra {

class TessraAppModel;

/// The market's entries as a grid of cards (the adaptive grid's columns) or a stack of
/// rows, built lazily: only the
/// entries that the scroll area's viewport shows exist as widgets; the others are made
/// when they scroll into view and released when they leave it. Entries are kept by
/// plug-in id, so one that stays keeps its widget (and its hover) when the list changes.
class MarketEntryGrid final : public QWidget {
    Q_OBJECT

public:
    /// Cards are at least this wide, and this far apart in both directions.
    static constexpr int kMinimumCardWidth = 336;
    static constexpr int kCardSpacing = 14;
    static constexpr int kRowSpacing = 10;

    MarketEntryGrid(TessraAppModel* model, QAbstractScrollArea* scrollArea, QWidget* parent = nullptr);

    /// Shows `entries`, which the grid reads without copying: they must stay as they are
    /// until the next call (the model's market, handed over again on every change).
    void setEntries(const std::vector<CatalogPluginSource>& entries);
    void setStyle(MarketPluginView::Style style);
    [[nodiscard]] MarketPluginView::Style style() const noexcept { return m_style; }

    /// Card columns that fit into `width`: as many as fit at the minimum width, at least one.
    [[nodiscard]] static int columnCount(int width) noexcept;
    [[nodiscard]] int columns() const noexcept;
    /// The entry widgets that exist now, in list order.
    [[nodiscard]] std::vector<MarketPluginView*> builtEntries() const;

    /// The height all entries take at `width`.
    [[nodiscard]] int contentHeight(int width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Builds, places and releases entries for the part of the list in view.
    void layoutVisible();
    /// Holds the widget at the height of all its entries, so the scroll area scrolls over them all.
    void updateHeight();
    void releaseAll();
    [[nodiscard]] int itemHeight() const noexcept;
    [[nodiscard]] int spacing() const noexcept;
    [[nodiscard]] QRect itemRect(std::size_t index, int width) const;
    [[nodiscard]] MarketPluginView* makeEntry(const CatalogPluginSource& source);

    static inline const std::vector<CatalogPluginSource> kNoEntries{};

    TessraAppModel* const m_model;
    QPointer<QAbstractScrollArea> m_scrollArea;
    const std::vector<CatalogPluginSource>* m_entries = &kNoEntries;
    MarketPluginView::Style m_style = MarketPluginView::Style::card;
    /// The height of one row, measured on the first row built.
    mutable int m_rowHeight = 0;
    std::map<std::string, MarketPluginView*> m_built;
};

} // namespace tessra
