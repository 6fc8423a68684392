#pragma once

#include <QLayout>
#include <QList>

namespace tessra {

/// A grid with as many columns as fit, each at least `minimumColumnWidth` wide and all
/// sharing the rest of the width equally (no maximum), with `spacing` between columns
/// and rows. Items fill the rows in order; a row is as high as its highest item.
class AdaptiveGridLayout final : public QLayout {
    Q_OBJECT

public:
    AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    /// The number of columns a grid of `width` has: at least 1.
    [[nodiscard]] static int columnCount(int width, int minimumColumnWidth, int spacing) noexcept;
    [[nodiscard]] int columnCount(int width) const noexcept;
    [[nodiscard]] int minimumColumnWidth() const noexcept { return m_minimumColumnWidth; }

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return static_cast<int>(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    [[nodiscard]] QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Lays the items out in `rect` (only measures when `apply` is false); returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    const int m_minimumColumnWidth;
    QList<QLayoutItem*> m_items;
};

} // namespace tessra
