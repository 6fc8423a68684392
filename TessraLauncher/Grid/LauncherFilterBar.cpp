/*
 * Lays out, paints and handles input for a single row of chips drawn straight onto one widget,
 * with no child widget per chip. The row is rebuilt from the model through chips() on each paint
 * and hit test, and chipRects() gives the matching geometry, so an index from one is valid in the
 * other as long as the model does not change in between. State kept here is limited to the scroll
 * offset, the hovered index and the drag target. Clicks, menus and drops go to the model or the
 * view, and the model's signals bring the bar back to clamp its scroll and repaint.
 */
#include "TessraLauncher/Grid/LauncherFilterBar.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Model/LauncherFilter.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherItemMenu.h"
#include "TessraLauncher/View/LauncherView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace tessra {
namespace {

// Measuring in rowWidth() and chipRects() and drawing in paintEvent() share this font; with
// different fonts the titles would no longer fit their capsules.
QFont chipFont()
{
    return TessraFonts::system(LauncherFilterBar::kChipTextSize, QFont::Medium);
}

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

// Turns an opacity from 0 to 1 into Qt's 0 to 255 alpha, dropping the fraction: 0.3 gives 76.5,
// stored as 76.
QColor gray(int value, double opacity)
{
    return {value, value, value, static_cast<int>(opacity * 255)};
}

/// Whether a drag carries plain text, the one kind a group chip takes.
bool carriesText(const QMimeData& data)
{
    return data.hasFormat(QStringLiteral("text/plain"));
}

/// The lines of dropped plain text: the strings a drop carries.
QStringList droppedStrings(const QMimeData& data)
{
    const QString dropped = data.text();
    // Splitting an empty string would yield one empty line, so this returns an empty list instead,
    // which dropItem() turns down.
    if (dropped.isEmpty())
        return {};
    QStringList lines = dropped.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Lines may end in CR LF: "a\r\nb" splits into "a\r" and "b", and the leftover CR would
        // keep an id from matching.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

LauncherFilterBar::LauncherFilterBar(LauncherView& view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_model(view.model())
{
    setObjectName(QStringLiteral("launcher.filterRow"));
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt reports moves only while a button is held, and the hover look would not
    // follow the pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Each of these signals can change the row's width or the selected chip. Scrolling by zero
    // clamps the old offset to the new width, for example after a group has been deleted while the
    // row was scrolled to its end.
    for (auto signal : {&LauncherModel::itemsChanged, &LauncherModel::selectedFilterChanged,
                        &LauncherModel::groupingModeChanged, &LauncherModel::groupsChanged})
        connect(&m_model, signal, this, [this] {
            scrollBy(0);
            update();
        });
    TessraAppearance::repaintOnChange(this);
}

std::vector<LauncherFilterBar::Chip> LauncherFilterBar::chips() const
{
    // These three chips are present in both modes, so the list is never empty;
    // newGroupButtonRect() depends on that when it takes the last rectangle.
    std::vector<Chip> chips{{text("filter.all"), "all", {}},
                            {text("filter.instances"), "instances", {}},
                            {text("filter.system"), "system", {}}};
    const auto& items = m_model.items();
    // The chip also stays while its filter is selected, even when the last such item has gone;
    // otherwise the active filter would have no chip to show it.
    const bool anyPlayCover = std::ranges::any_of(items, [](const LauncherItem& item) { return item.isPlayCover; });
    if (anyPlayCover || m_model.selectedFilter() == "playcover")
        chips.push_back({text("filter.playcover"), "playcover", {}});
    // Category chips carry no group, which is what keeps the delete menu and item drops away from
    // them: groupAt() returns nothing there.
    if (m_model.groupingMode() == LauncherModel::GroupingMode::category) {
        for (const auto& category : m_model.categories())
            chips.push_back({QString::fromStdString(LauncherModel::categoryTitle(category.id)), "category:" + category.id, {}});
        return chips;
    }
    for (const auto& group : m_model.groups())
        chips.push_back({QString::fromStdString(group.name), LauncherFilter::group(group.id), group});
    return chips;
}

// Must add up the same pieces that chipRects() and newGroupButtonRect() place. With titles 20, 70
// and 50 wide, the chips take 140 + 3 * 32 = 236 and two gaps 20, so 256; in custom mode the
// button and its gap add 42, giving 298.
double LauncherFilterBar::rowWidth(const std::vector<Chip>& chips) const
{
    const QFontMetricsF metrics(chipFont());
    double total = 0;
    for (const auto& chip : chips)
        total += metrics.horizontalAdvance(chip.title) + 2 * kChipPadding;
    std::size_t pieces = chips.size();
    if (m_model.groupingMode() == LauncherModel::GroupingMode::custom) {
        total += kNewGroupWidth;
        ++pieces;
    }
    return total + kChipSpacing * std::max<double>(0, static_cast<double>(pieces) - 1);
}

bool LauncherFilterBar::scrolls() const
{
    return rowWidth(chips()) > width();
}

std::vector<QRectF> LauncherFilterBar::chipRects() const
{
    const auto shown = chips();
    const double total = rowWidth(shown);
    const bool scrolling = total > width();
    // A row 298 wide in a 600 wide bar starts at (600 - 298) / 2 = 151. In a 280 wide bar it
    // scrolls and starts at 40 minus the offset. While the row fits, the offset has no effect.
    double left = scrolling ? kScrollPadding - m_scroll : (width() - total) / 2;
    const QFontMetricsF metrics(chipFont());
    std::vector<QRectF> rects;
    for (const auto& chip : shown) {
        const double chipWidth = metrics.horizontalAdvance(chip.title) + 2 * kChipPadding;
        rects.emplace_back(left, (height() - kChipHeight) / 2, chipWidth, kChipHeight);
        left += chipWidth + kChipSpacing;
    }
    return rects;
}

QRectF LauncherFilterBar::newGroupButtonRect() const
{
    if (m_model.groupingMode() != LauncherModel::GroupingMode::custom)
        return {};
    const auto rects = chipRects();
    const double left = rects.back().right() + kChipSpacing;
    return {left, (height() - kChipHeight) / 2, kNewGroupWidth, kChipHeight};
}

int LauncherFilterBar::chipAt(QPointF point) const
{
    const auto rects = chipRects();
    for (std::size_t index = 0; index < rects.size(); ++index) {
        // The gaps between chips belong to no chip, so a point there falls through to -1.
        if (rects[index].contains(point))
            return static_cast<int>(index);
    }
    return -1;
}

std::optional<LauncherGroup> LauncherFilterBar::groupAt(QPointF point) const
{
    const int index = chipAt(point);
    if (index < 0)
        return std::nullopt;
    return chips()[static_cast<std::size_t>(index)].group;
}

void LauncherFilterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chipFont());
    const auto shown = chips();
    const auto rects = chipRects();
    for (std::size_t index = 0; index < shown.size(); ++index)
        paintChip(painter, rects[index], shown[index], static_cast<int>(index) == m_hovered);
    // The button's hover index is one past the last chip, the same value mouseMoveEvent() stores
    // for it.
    if (const QRectF button = newGroupButtonRect(); !button.isEmpty())
        paintNewGroupButton(painter, button, m_hovered == static_cast<int>(shown.size()));
}

void LauncherFilterBar::paintChip(QPainter& painter, const QRectF& rect, const Chip& chip, bool hovered) const
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const bool dark = scheme == TessraColorScheme::dark;
    // Selection is compared by filter string, so a chip lights up whichever way the model's filter
    // was set.
    const bool selected = chip.filter == m_model.selectedFilter();
    // A selected chip keeps its look under a drag.
    const bool dropTarget = !selected && chip.group && m_dropTargetGroupID == chip.group->id;
    if (selected) {
        const QColor fill = dark ? gray(255, 0.88) : TessraColors::withOpacity(TessraColors::accent(), 0.9);
        TessraGlassSurface::fill(painter, rect, TessraGlassShape::capsule(), fill);
    } else if (dropTarget) {
        const QColor fill = dark ? gray(255, 0.3) : TessraColors::withOpacity(TessraColors::accent(), 0.28);
        TessraGlassSurface::fill(painter, rect, TessraGlassShape::capsule(), fill);
    } else {
        TessraGlassSurface::paintPanel(painter, rect, TessraGlassShape::capsule(), QColor(Qt::black), scheme,
                                       hovered ? 1.0 : 0.0);
    }
    if (selected)
        painter.setPen(dark ? gray(0, 0.8) : QColor(Qt::white));
    else
        painter.setPen(dark ? gray(255, 0.82) : gray(0, 0.7));
    // Drawn as plain text: a group's name is the user's and never markup or a shortcut.
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, chip.title);
}

void LauncherFilterBar::paintNewGroupButton(QPainter& painter, const QRectF& rect, bool hovered) const
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    TessraGlassSurface::paintPanel(painter, rect, TessraGlassShape::capsule(), QColor(Qt::black), scheme,
                                   hovered ? 1.0 : 0.0);
    const QColor color = scheme == TessraColorScheme::dark ? gray(255, 0.65) : gray(0, 0.6);
    TessraSymbols::paint(painter, rect, QStringLiteral("plus"), kNewGroupSymbolSize, color, devicePixelRatioF());
}

bool LauncherFilterBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QRectF button = newGroupButtonRect();
    // Only the new-group button has a tooltip. In category mode its rectangle is empty and
    // contains no point, so this branch is taken everywhere on the row.
    if (!button.contains(help->pos())) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Escaped: Qt renders markup in a tooltip.
    QToolTip::showText(help->globalPos(),
                       QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text("group.new").toHtmlEscaped()), this,
                       button.toAlignedRect());
    return true;
}

void LauncherFilterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (newGroupButtonRect().contains(event->position())) {
        m_view.beginNewGroup();
        return;
    }
    const int index = chipAt(event->position());
    if (index >= 0) {
        // There is no repaint here; the bar relies on the model's selectedFilterChanged signal for
        // that.
        m_model.setSelectedFilter(chips()[static_cast<std::size_t>(index)].filter);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LauncherFilterBar::mouseMoveEvent(QMouseEvent* event)
{
    int hovered = chipAt(event->position());
    if (hovered < 0 && newGroupButtonRect().contains(event->position()))
        hovered = static_cast<int>(chips().size());
    // Repaints only when the hovered piece changes, not on each pixel of movement.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void LauncherFilterBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = -1;
    update();
}

void LauncherFilterBar::wheelEvent(QWheelEvent* event)
{
    if (!scrolls()) {
        QWidget::wheelEvent(event);
        return;
    }
    // Touchpads report pixels, plain wheels only angles: one usual notch of 120 becomes 30 pixels.
    // The sign is then flipped, so turning the wheel down (negative) raises the offset and moves
    // the chips left. A sideways component wins over a vertical one.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 4 : event->pixelDelta();
    scrollBy(-(delta.x() != 0 ? delta.x() : delta.y()));
    event->accept();
}

void LauncherFilterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A wider bar leaves less to scroll, so the offset is clamped again.
    scrollBy(0);
}

void LauncherFilterBar::contextMenuEvent(QContextMenuEvent* event)
{
    const auto group = groupAt(event->pos());
    if (!group) {
        QWidget::contextMenuEvent(event);
        return;
    }
    showGroupMenu(*group, event->globalPos());
}

void LauncherFilterBar::showGroupMenu(const LauncherGroup& group, QPoint globalPosition)
{
    // popup() returns at once, so the menu must outlive this call: it is on the heap and deletes
    // itself on closing. For the same reason the action below captures the group by value, as the
    // caller's copy is gone by the time it is triggered.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("launcher.groupMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = QString::fromStdString(PluginText::format("group.delete", LauncherPlugin::pluginID, {group.name}));
    QAction* remove = menu->addAction(LauncherItemMenu::plainMenuText(title));
    remove->setObjectName(QStringLiteral("launcher.groupDelete"));
    // At once, without a confirmation: the items themselves stay.
    connect(remove, &QAction::triggered, this, [this, group] { m_model.deleteGroup(group); });
    menu->popup(globalPosition);
}

void LauncherFilterBar::dropTargetChanged(bool entered, const LauncherGroup& group)
{
    if (entered)
        m_dropTargetGroupID = group.id;
    else if (m_dropTargetGroupID == group.id)
        m_dropTargetGroupID.reset();
    update();
}

bool LauncherFilterBar::dropItem(const QStringList& strings, const LauncherGroup& group)
{
    if (strings.isEmpty())
        return false;
    // Further strings are ignored: a drop adds one item at most.
    const std::string id = strings.front().toStdString();
    const auto& items = m_model.items();
    const auto item = std::ranges::find(items, id, &LauncherItem::id);
    if (item == items.end())
        return false;
    // The iterator is read again for the toast, so this relies on addItem() leaving the model's
    // item list in place.
    m_model.addItem(*item, group);
    m_view.toasts().success(QString::fromStdString(PluginText::format("group.added", LauncherPlugin::pluginID,
                                                                      {item->name, group.name})),
                            LauncherView::kSuccessToastSeconds);
    return true;
}

void LauncherFilterBar::trackDrag(QPointF point)
{
    const auto group = groupAt(point);
    // Groups are compared by id, so moving within one chip changes nothing and causes no repaint.
    const bool same = group && m_dragOver && group->id == m_dragOver->id;
    if (same)
        return;
    // The new chip is entered before the old one is left, as when the pointer crosses two chips.
    if (group)
        dropTargetChanged(true, *group);
    if (m_dragOver)
        dropTargetChanged(false, *m_dragOver);
    // Crossing from chip A to chip B sets the target to B, then the leave for A finds B there and
    // keeps it. Moving from A into a gap leaves both the target and this empty.
    m_dragOver = group;
}

void LauncherFilterBar::dragEnterEvent(QDragEnterEvent* event)
{
    // Only plain text, and only over a group chip; the rest of the row takes nothing.
    if (!carriesText(*event->mimeData())) {
        event->ignore();
        return;
    }
    // Accepted even between chips, because Qt sends move events only to a widget that accepted the
    // enter. dragMoveEvent() then decides for each position.
    event->acceptProposedAction();
    trackDrag(event->position());
}

void LauncherFilterBar::dragMoveEvent(QDragMoveEvent* event)
{
    trackDrag(event->position());
    if (m_dragOver)
        event->acceptProposedAction();
    else
        event->ignore();
}

void LauncherFilterBar::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    if (m_dragOver)
        dropTargetChanged(false, *m_dragOver);
    m_dragOver.reset();
}

void LauncherFilterBar::dropEvent(QDropEvent* event)
{
    const auto group = groupAt(event->position());
    // Qt sends a drop in place of a leave event, so the highlight has to be cleared here, whether
    // or not the drop is taken.
    if (m_dragOver)
        dropTargetChanged(false, *m_dragOver);
    m_dragOver.reset();
    // The order matters: dropItem() changes the model, so it runs last, once the chip and the
    // format are known to fit.
    if (group && carriesText(*event->mimeData()) && dropItem(droppedStrings(*event->mimeData()), *group))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LauncherFilterBar::scrollBy(double delta)
{
    // The padding at both ends counts as scrollable room. A 298 wide row in a 280 wide bar scrolls
    // up to 298 + 80 - 280 = 98; there it starts at 40 - 98 = -58 and ends at 240, which leaves 40
    // free on the right.
    const double overflow = std::max(0.0, rowWidth(chips()) + 2 * kScrollPadding - width());
    m_scroll = std::clamp(m_scroll + delta, 0.0, overflow);
    update();
}

} // namespace tessra
