#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QScrollArea;

namespace tessra {

/// A grid of equally tall cards in a fixed number of columns, or in as many as its width
/// holds (`Metrics::minimumColumnWidth`), that makes a card only
/// while its row is within, or one screen beyond, the scroll area's visible part, so a
/// long list costs no more than the cards on screen. The grid's height is always that
/// of every row. Cards are widgets made by `make(index)` and brought up to date by
/// `refresh(card, index)`; each lives only as long as its row stays near the view.
class LazyCardGrid final : public QWidget {
    Q_OBJECT

public:
    using Make = std::function<QWidget*(int index, QWidget* parent)>;
    using Refresh = std::function<void(QWidget* card, int index)>;

    struct Metrics {
        /// The fixed number of columns; unused when `minimumColumnWidth` is set.
        int columns = 2;
        /// When above 0, the columns follow the grid's width: as many as fit at this
        /// width each (`AdaptiveGridLayout::columnCount`).
        int minimumColumnWidth = 0;
        int cardHeight = 168;
        int columnSpacing = 12;
        int rowSpacing = 12;
    };

    LazyCardGrid(Metrics metrics, Make make, Refresh refresh, QWidget* parent = nullptr);

    /// The scroll area whose viewport decides which rows are built.
    void followScrollArea(QScrollArea* scrollArea);

    /// Sets the number of cards; refreshes every card that is built.
    void setCount(int count);
    [[nodiscard]] int count() const noexcept { return m_count; }

    /// Brings the card at `index` up to date when it is built.
    void refreshAt(int index);

    /// The number of columns at the grid's present width.
    [[nodiscard]] int columnCount() const noexcept;

    /// The card at `index` when it is built, else null.
    [[nodiscard]] QWidget* cardAt(int index) const;
    /// How many cards are built now.
    [[nodiscard]] int builtCount() const noexcept { return static_cast<int>(m_cards.size()); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int rowCount() const noexcept;
    [[nodiscard]] int totalHeight() const noexcept;
    [[nodiscard]] QRect cardRect(int index) const;
    /// The rows that should be built: those over the visible part and a screen around it.
    [[nodiscard]] std::pair<int, int> wantedRows() const;
    /// Builds the cards that came near the view and drops those that left it.
    void updateCards();

    Metrics m_metrics;
    Make m_make;
    Refresh m_refresh;
    /// The followed scroll area's viewport (never the area itself, which is a plain
    /// widget again while its children go).
    QPointer<QWidget> m_viewport;
    int m_count = 0;
    std::map<int, QWidget*> m_cards;
};

} // namespace tessra
