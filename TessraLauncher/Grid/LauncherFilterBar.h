#pragma once

#include "TessraLauncher/Model/LauncherGroup.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace tessra {

class LauncherModel;
class LauncherView;

/// The launcher's row of filter chips: all, instances, system, PlayCover (while an item is
/// one or its filter is selected) and, in category mode, one chip per category; in custom
/// mode one chip per group and the new-group button. One centred row when the chips fit,
/// else a row that scrolls sideways (no scroll bars) with room at both ends. A click
/// selects the chip's filter; a group chip's menu deletes its group, and a group chip takes
/// an item dragged onto it. The chips take no focus. Main thread.
class LauncherFilterBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kChipSpacing = 10;
    static constexpr double kChipHeight = 30;
    static constexpr double kChipPadding = 16;
    static constexpr double kChipTextSize = 13;
    static constexpr double kScrollPadding = 40;
    static constexpr double kNewGroupWidth = 32;
    static constexpr int kNewGroupSymbolSize = 12;

    struct Chip {
        QString title;
        std::string filter;
        /// The group a group chip stands for.
        std::optional<LauncherGroup> group;
    };

    LauncherFilterBar(LauncherView& view, QWidget* parent);

    /// The chips in their order.
    [[nodiscard]] std::vector<Chip> chips() const;
    /// Chip rectangles in this widget, in the order of `chips()`.
    [[nodiscard]] std::vector<QRectF> chipRects() const;
    /// The new-group button after the last chip; empty in category mode.
    [[nodiscard]] QRectF newGroupButtonRect() const;
    /// Whether the chips overflow the width and the row scrolls.
    [[nodiscard]] bool scrolls() const;

    /// The group chip under a drag.
    [[nodiscard]] const std::optional<Uuid>& dropTargetGroupID() const noexcept { return m_dropTargetGroupID; }
    /// A drag entered (`entered`) or left the chip of `group`: leaving clears the target only
    /// while it still names that group, so a chip entered first keeps it.
    void dropTargetChanged(bool entered, const LauncherGroup& group);
    /// Adds the item whose id is the first of `strings` to `group` and says so in a toast,
    /// also when the group held it already; false (and nothing happens) without strings
    /// or when no item has that id.
    bool dropItem(const QStringList& strings, const LauncherGroup& group);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    [[nodiscard]] double rowWidth(const std::vector<Chip>& chips) const;
    /// The index in `chips()` of the chip under `point`, or -1.
    [[nodiscard]] int chipAt(QPointF point) const;
    /// The group of the group chip under `point`.
    [[nodiscard]] std::optional<LauncherGroup> groupAt(QPointF point) const;
    /// Follows a drag at `point`: the group chip under it becomes the drop target.
    void trackDrag(QPointF point);
    void paintChip(QPainter& painter, const QRectF& rect, const Chip& chip, bool hovered) const;
    void paintNewGroupButton(QPainter& painter, const QRectF& rect, bool hovered) const;
    void showGroupMenu(const LauncherGroup& group, QPoint globalPosition);
    void scrollBy(double delta);

    LauncherView& m_view;
    LauncherModel& m_model;
    double m_scroll = 0;
    /// The chip under the pointer; the size of `chips()` stands for the new-group button.
    int m_hovered = -1;
    std::optional<Uuid> m_dropTargetGroupID;
    /// The group chip the current drag is over, as this bar last reported it.
    std::optional<LauncherGroup> m_dragOver;
};

} // namespace tessra
