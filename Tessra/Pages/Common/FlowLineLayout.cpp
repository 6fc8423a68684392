/*
 * Wraps items into lines with one routine, arrange, which both measures and places. The height and
 * line-count queries run it without applying, and setGeometry runs it once to measure and once to
 * place, so the height reported for a width and the actual layout follow the same rules. Only the
 * last line count is kept between passes, to tell when it changes. The layout owns its items: the
 * destructor deletes those that takeAt has not handed out.
 */
#include "Tessra/Pages/Common/FlowLineLayout.h"

#include <algorithm>

namespace tessra {

FlowLineLayout::FlowLineLayout(int horizontalSpacing, int lineSpacing, QWidget* parent)
    : QLayout(parent), m_lineSpacing(std::max(0, lineSpacing))
{
    setSpacing(horizontalSpacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLineLayout::~FlowLineLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int FlowLineLayout::lineCount(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).lines;
}

void FlowLineLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* FlowLineLayout::itemAt(int index) const
{
    // Null for an index out of range is part of the contract: Qt walks a layout by raising the
    // index until it gets null.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLineLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLineLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).height;
}

QSize FlowLineLayout::minimumSize() const
{
    // As narrow as the widest item that cannot shrink (the rest wraps) and one line
    // high: the height at a given width is heightForWidth's.
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width = std::max(width, item->minimumSize().width());
        height = std::max(height, item->minimumSize().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowLineLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0;
    int visible = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        ++visible;
    }
    const QMargins margins = contentsMargins();
    // Gaps lie only between visible items: three items have two, and an empty layout has none
    // rather than minus one.
    width += std::max(0, visible - 1) * std::max(0, spacing()) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void FlowLineLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Given more height than the lines need (a minimum height), the lines stand centred.
    const int spare = rect.height() - arrange(rect, false).height;
    // Half the spare height moves the lines down: 60 given and 40 needed shift them by 10. With
    // too little height the spare is negative and counts as 0, so the lines start at the top. An
    // empty layout reports one line, matching the initial value.
    const int lines = std::max(1, arrange(rect.translated(0, std::max(0, spare) / 2), true).lines);
    if (lines != m_lines) {
        // Stored before the signal, so that a slot asking for the line count gets the new one.
        m_lines = lines;
        emit lineCountChanged(lines);
    }
}

FlowLineLayout::Arrangement FlowLineLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    const int lineWidth = std::max(1, area.width());

    struct Placed {
        QLayoutItem* item;
        int width;
        int height;
    };
    QList<QList<Placed>> lines;
    int used = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = std::min(item->sizeHint().width(), lineWidth);
        // Asked for at the capped width, since an item that wraps its text grows higher when it is
        // narrowed.
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        // An exact fit stays on the line: with a gap of 8 and a line of 100, widths 50 and 42
        // share it, while 50 and 43 do not. The first item opens a line without a gap.
        if (lines.isEmpty() || used + gap + width > lineWidth) {
            lines.append(QList<Placed>());
            used = width;
        } else {
            used += gap + width;
        }
        lines.last().append({item, width, height});
    }

    int y = area.top();
    for (const QList<Placed>& line : lines) {
        int lineHeight = 0;
        for (const Placed& placed : line)
            lineHeight = std::max(lineHeight, placed.height);
        if (apply) {
            int x = area.left();
            for (const Placed& placed : line) {
                placed.item->setGeometry(QRect(x, y + (lineHeight - placed.height) / 2, placed.width, placed.height));
                x += placed.width + gap;
            }
        }
        y += lineHeight + m_lineSpacing;
    }
    // The loop adds the spacing after the last line too. Two lines of 20 with a spacing of 6 come
    // to 52, and 46 after this.
    if (!lines.isEmpty())
        y -= m_lineSpacing;
    const QMargins margins = contentsMargins();
    return {y - area.top() + margins.top() + margins.bottom(), static_cast<int>(lines.size())};
}

} // namespace tessra
