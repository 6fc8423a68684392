#include "Tessra/Pages/Manager/LazyCardGrid.h"

#include "Tessra/Pages/Common/AdaptiveGridLayout.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace tessra {

LazyCardGrid::LazyCardGrid(Metrics metrics, Make make, Refresh refresh, QWidget* parent)
    : QWidget(parent), m_metrics(metrics), m_make(std::move(make)), m_refresh(std::move(refresh))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LazyCardGrid::followScrollArea(QScrollArea* scrollArea)
{
    m_viewport = scrollArea->viewport();
    m_viewport->installEventFilter(this);
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyCardGrid::updateCards);
    updateCards();
}

void LazyCardGrid::setCount(int count)
{
    m_count = std::max(0, count);
    setFixedHeight(totalHeight());
    for (auto card = m_cards.begin(); card != m_cards.end();) {
        if (card->first < m_count) {
            m_refresh(card->second, card->first);
            ++card;
            continue;
        }
        // deleteLater: the card may be the sender of the action that shortened the list.
        card->second->hide();
        card->second->deleteLater();
        card = m_cards.erase(card);
    }
    updateCards();
}

void LazyCardGrid::refreshAt(int index)
{
    if (QWidget* card = cardAt(index))
        m_refresh(card, index);
}

int LazyCardGrid::columnCount() const noexcept
{
    if (m_metrics.minimumColumnWidth > 0)
        return AdaptiveGridLayout::columnCount(width(), m_metrics.minimumColumnWidth, m_metrics.columnSpacing);
    return std::max(1, m_metrics.columns);
}

QWidget* LazyCardGrid::cardAt(int index) const
{
    const auto found = m_cards.find(index);
    return found == m_cards.end() ? nullptr : found->second;
}

QSize LazyCardGrid::sizeHint() const
{
    return {0, totalHeight()};
}

QSize LazyCardGrid::minimumSizeHint() const
{
    return {0, totalHeight()};
}

void LazyCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width-following grid changes its rows, and so its height, with its width.
    if (m_metrics.minimumColumnWidth > 0 && height() != totalHeight())
        setFixedHeight(totalHeight());
    for (const auto& [index, card] : m_cards)
        card->setGeometry(cardRect(index));
    updateCards();
}

bool LazyCardGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        updateCards();
    return QWidget::eventFilter(watched, event);
}

int LazyCardGrid::rowCount() const noexcept
{
    const int columns = columnCount();
    return (m_count + columns - 1) / columns;
}

int LazyCardGrid::totalHeight() const noexcept
{
    const int rows = rowCount();
    return rows == 0 ? 0 : rows * m_metrics.cardHeight + (rows - 1) * m_metrics.rowSpacing;
}

QRect LazyCardGrid::cardRect(int index) const
{
    const int columns = columnCount();
    const int width = std::max(0, (this->width() - (columns - 1) * m_metrics.columnSpacing) / columns);
    const int column = index % columns;
    const int row = index / columns;
    return {column * (width + m_metrics.columnSpacing), row * (m_metrics.cardHeight + m_metrics.rowSpacing), width,
            m_metrics.cardHeight};
}

std::pair<int, int> LazyCardGrid::wantedRows() const
{
    const int rows = rowCount();
    if (rows == 0)
        return {0, 0};
    // Without a scroll area to follow, the first screen's worth of rows.
    int top = 0;
    int screen = 1080;
    if (m_viewport) {
        // The viewport's top edge in the grid's coordinates (negative above the grid).
        top = mapFrom(m_viewport.data(), QPoint(0, 0)).y();
        screen = std::max(1, m_viewport->height());
    }
    const int pitch = m_metrics.cardHeight + m_metrics.rowSpacing;
    const int first = std::clamp((top - screen) / pitch, 0, rows);
    const int last = std::clamp((top + 2 * screen) / pitch + 1, 0, rows);
    return {first, last};
}

void LazyCardGrid::updateCards()
{
    const auto [firstRow, endRow] = wantedRows();
    const int columns = columnCount();
    const int first = firstRow * columns;
    const int end = std::min(m_count, endRow * columns);
    for (auto card = m_cards.begin(); card != m_cards.end();) {
        if (card->first >= first && card->first < end) {
            ++card;
            continue;
        }
        card->second->hide();
        card->second->deleteLater();
        card = m_cards.erase(card);
    }
    for (int index = first; index < end; ++index) {
        if (m_cards.contains(index))
            continue;
        QWidget* card = m_make(index, this);
        card->setGeometry(cardRect(index));
        card->show();
        m_cards.emplace(index, card);
    }
}

} // namespace tessra
