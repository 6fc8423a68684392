/*
 * Lays out a long list of entries by arithmetic and keeps widgets just for those in view. The grid
 * takes the height of the whole list, and a scroll, a resize, a new style or a new list ends in
 * one layout pass. That pass turns the viewport into a range of indexes, builds or reuses their
 * widgets by plug-in id and releases the rest. The height is settled first, since the row height
 * measured there also sets the positions.
 */
#include "Tessra/Pages/Market/MarketEntryGrid.h"

#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/AdaptiveGridLayout.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <set>

namespace tessra {

MarketEntryGrid::MarketEntryGrid(TessraAppModel* model, QAbstractScrollArea* scrollArea, QWidget* parent)
    : QWidget(parent), m_model(model), m_scrollArea(scrollArea)
{
    setObjectName(QStringLiteral("marketEntries"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The entries are the model's; a grid that outlives its model shows none.
    connect(m_model, &QObject::destroyed, this, [this] {
        // The signal comes from QObject's destructor, when the model's own members are already
        // gone, so the pointer is swapped first and the old vector is not read again.
        m_entries = &kNoEntries;
        releaseAll();
    });
    if (m_scrollArea) {
        // A taller viewport uncovers more lines without resizing the grid, whose height is fixed,
        // so the viewport's own events are watched as well as the scroll bar.
        m_scrollArea->viewport()->installEventFilter(this);
        connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &MarketEntryGrid::layoutVisible);
    }
}

void MarketEntryGrid::setEntries(const std::vector<CatalogPluginSource>& entries)
{
    m_entries = &entries;
    // Only the few entries in view exist; let go of those no longer listed.
    std::set<std::string> listed;
    if (!m_built.empty()) {
        for (const CatalogPluginSource& entry : entries) {
            if (m_built.contains(entry.id()))
                listed.insert(entry.id());
        }
    }
    for (auto built = m_built.begin(); built != m_built.end();) {
        if (listed.contains(built->first)) {
            ++built;
            continue;
        }
        built->second->hide();
        built->second->deleteLater();
        built = m_built.erase(built);
    }
    updateHeight();
    layoutVisible();
}

void MarketEntryGrid::setStyle(MarketPluginView::Style style)
{
    if (style == m_style)
        return;
    m_style = style;
    // A widget's style is set in its constructor, so none can be carried over to the other style.
    releaseAll();
    updateHeight();
    layoutVisible();
}

int MarketEntryGrid::columnCount(int width) noexcept
{
    return AdaptiveGridLayout::columnCount(width, kMinimumCardWidth, kCardSpacing);
}

int MarketEntryGrid::columns() const noexcept
{
    return m_style == MarketPluginView::Style::card ? columnCount(width()) : 1;
}

std::vector<MarketPluginView*> MarketEntryGrid::builtEntries() const
{
    std::vector<MarketPluginView*> entries;
    for (const CatalogPluginSource& entry : *m_entries) {
        if (const auto built = m_built.find(entry.id()); built != m_built.end())
            entries.push_back(built->second);
    }
    return entries;
}

int MarketEntryGrid::itemHeight() const noexcept
{
    if (m_style == MarketPluginView::Style::card)
        return MarketPluginView::cardHeight();
    return m_rowHeight;
}

int MarketEntryGrid::spacing() const noexcept
{
    return m_style == MarketPluginView::Style::card ? kCardSpacing : kRowSpacing;
}

int MarketEntryGrid::contentHeight(int width) const
{
    // Besides guarding front() below, this avoids a negative height, as zero lines would give
    // minus one spacing.
    if (m_entries->empty())
        return 0;
    if (m_style == MarketPluginView::Style::row && m_rowHeight == 0) {
        // Every row has the height of the first; measure it without keeping it.
        MarketPluginView probe(m_model, m_entries->front(), MarketPluginView::Style::row);
        m_rowHeight = probe.sizeHint().height();
    }
    const int perLine = m_style == MarketPluginView::Style::card ? columnCount(width) : 1;
    // Rounds up: 7 cards in 3 columns give (7 + 2) / 3 = 3 lines, with 2 gaps between them.
    const int lines = static_cast<int>((m_entries->size() + perLine - 1) / perLine);
    return lines * itemHeight() + (lines - 1) * spacing();
}

void MarketEntryGrid::updateHeight()
{
    const int height = contentHeight(width());
    // setFixedHeight can lead to resizeEvent, which calls this again; the check ends that round.
    // The minimum is compared too, as the height may match before it was ever fixed.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

QRect MarketEntryGrid::itemRect(std::size_t index, int width) const
{
    if (m_style == MarketPluginView::Style::row) {
        const int y = static_cast<int>(index) * (m_rowHeight + kRowSpacing);
        return {0, y, width, m_rowHeight};
    }
    const int columns = columnCount(width);
    const int column = static_cast<int>(index % columns);
    const int line = static_cast<int>(index / columns);
    // Spread the spare pixels over the first columns, so the cells fill the width exactly.
    const int available = width - (columns - 1) * kCardSpacing;
    // Multiplying before dividing carries the remainder along: 3 columns in a width of 1040 leave
    // 1012, and the cells start at 0, 351 and 702 with widths 337, 337 and 338, ending at 1040.
    const int left = column * kCardSpacing + available * column / columns;
    const int right = column * kCardSpacing + available * (column + 1) / columns;
    return {left, line * (MarketPluginView::cardHeight() + kCardSpacing), right - left, MarketPluginView::cardHeight()};
}

MarketPluginView* MarketEntryGrid::makeEntry(const CatalogPluginSource& source)
{
    auto* entry = new MarketPluginView(m_model, source, m_style, this);
    if (m_style == MarketPluginView::Style::row) {
        if (m_rowHeight == 0)
            m_rowHeight = entry->sizeHint().height();
        entry->setFixedHeight(m_rowHeight);
    }
    return entry;
}

void MarketEntryGrid::layoutVisible()
{
    // A hidden grid builds nothing. The call after this check is made for its side effect: it
    // measures the row height that the pitch and the rectangles below need.
    if (m_entries->empty() || !m_scrollArea || !isVisible())
        return;
    (void)contentHeight(width());
    const QWidget* viewport = m_scrollArea->viewport();
    const QRect visible(mapFrom(viewport, QPoint(0, 0)), viewport->size());

    // The lines in view, found by arithmetic so a long list costs nothing more.
    const int pitch = itemHeight() + spacing();
    const auto perLine = static_cast<std::size_t>(columns());
    const auto firstLine = static_cast<std::size_t>(std::max(0, visible.top() / pitch));
    const auto lastLine = static_cast<std::size_t>(std::max(0, visible.bottom() / pitch));
    const std::size_t begin = std::min(m_entries->size(), firstLine * perLine);
    const std::size_t end = std::min(m_entries->size(), (lastLine + 1) * perLine);

    std::set<std::string> wanted;
    for (std::size_t index = begin; index < end; ++index) {
        const QRect area = itemRect(index, width());
        // The view may begin in the gap under a line, which the division still counts as in view.
        if (!area.intersects(visible))
            continue;
        const CatalogPluginSource& source = (*m_entries)[index];
        wanted.insert(source.id());
        MarketPluginView*& entry = m_built[source.id()];
        if (!entry)
            entry = makeEntry(source);
        else
            entry->setSource(source);
        entry->setGeometry(area);
        entry->show();
    }
    for (auto built = m_built.begin(); built != m_built.end();) {
        if (wanted.contains(built->first)) {
            ++built;
            continue;
        }
        built->second->hide();
        built->second->deleteLater();
        built = m_built.erase(built);
    }
}

void MarketEntryGrid::releaseAll()
{
    for (auto& [id, entry] : m_built) {
        entry->hide();
        entry->deleteLater();
    }
    m_built.clear();
    // Cleared so that the next height is measured on a new row.
    m_rowHeight = 0;
}

void MarketEntryGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateHeight();
    layoutVisible();
}

bool MarketEntryGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scrollArea && watched == m_scrollArea->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layoutVisible();
    return QWidget::eventFilter(watched, event);
}

} // namespace tessra
