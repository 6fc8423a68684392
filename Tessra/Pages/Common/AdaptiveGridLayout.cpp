/*
 * Lays items out in equal columns, as many as fit at the minimum column width, with each row as
 * high as its tallest item. Measuring and placing share arrange, so the height promised by
 * heightForWidth matches what setGeometry then does with the same width. The item list belongs to
 * the layout, and changes to it invalidate the cached geometry.
 */
#include "Tessra/Pages/Common/AdaptiveGridLayout.h"

#include <QWidget>

#include <algorithm>

namespace tessra {

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget* parent)
    : QLayout(parent), m_minimumColumnWidth(std::max(1, minimumColumnWidth))
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // The layout owns its items, so they are taken out and deleted until takeAt returns null.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int AdaptiveGridLayout::columnCount(int width, int minimumColumnWidth, int spacing) noexcept
{
    const int column = std::max(1, minimumColumnWidth);
    const int gap = std::max(0, spacing);
    // n columns have n - 1 gaps, so one gap is added to the width before dividing. With a minimum
    // of 300 and a gap of 12, a width of 924 gives 936 / 312 = 3 columns and 923 gives 2.
    return std::max(1, (width + gap) / (column + gap));
}

int AdaptiveGridLayout::columnCount(int width) const noexcept
{
    return columnCount(width, m_minimumColumnWidth, spacing());
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize AdaptiveGridLayout::minimumSize() const
{
    // One column wide, but only one row high: the height at a given width is
    // heightForWidth's. A minimum as high as the single column would make a scroll
    // area scroll a grid that fits at its real width.
    const QMargins margins = contentsMargins();
    int height = 0;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            height = std::max(height, item->minimumSize().height());
    }
    return {m_minimumColumnWidth + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize AdaptiveGridLayout::sizeHint() const
{
    // At this width exactly one column fits, so the hint is as high as all the items stacked.
    const int width = minimumSize().width();
    return {width, heightForWidth(width)};
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    const int columns = columnCount(area.width());
    // A width of 1000 with 3 columns and a gap of 12 gives 976 / 3 = 325; the pixel left over
    // stays at the trailing edge.
    const int columnWidth = std::max(1, (area.width() - (columns - 1) * gap) / columns);

    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : m_items) {
        // Empty items, such as hidden widgets, are left out so that they leave no hole in the
        // grid.
        if (!item->isEmpty())
            visible.append(item);
    }

    int y = area.top();
    for (qsizetype rowStart = 0; rowStart < visible.size(); rowStart += columns) {
        const qsizetype rowEnd = std::min<qsizetype>(rowStart + columns, visible.size());
        int rowHeight = 0;
        for (qsizetype index = rowStart; index < rowEnd; ++index) {
            QLayoutItem* item = visible.at(index);
            const int height = item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
        }
        // Needs the finished rowHeight, hence a second pass over the row.
        if (apply) {
            for (qsizetype index = rowStart; index < rowEnd; ++index) {
                const int x = area.left() + static_cast<int>(index - rowStart) * (columnWidth + gap);
                visible.at(index)->setGeometry(QRect(x, y, columnWidth, rowHeight));
            }
        }
        y += rowHeight + gap;
    }
    // Takes back the gap added after the last row; with nothing visible none was added, and the
    // height is the margins alone.
    if (!visible.isEmpty())
        y -= gap;
    const QMargins margins = contentsMargins();
    return y - area.top() + margins.top() + margins.bottom();
}

} // namespace tessra
