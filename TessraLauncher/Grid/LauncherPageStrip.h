#pragma once

#include "TessraLauncher/Model/LauncherItem.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;
class QVariantAnimation;

namespace tessra {

class LauncherIconCache;
class LauncherView;

/// The launcher's paged grid in one widget: the pages side by side, each tile (icon, name,
/// hover glass, instance badge) painted here rather than made a widget, turned by dragging,
/// and the empty state when no page holds an item. It hit-tests the pointer for the hover,
/// the tile click (launch) and the background click (close, unless a page drag runs).
/// Main thread.
class LauncherPageStrip final : public QWidget {
    Q_OBJECT

public:
    /// A press outside the tiles that moves this far starts a page drag (a tile drag waits
    /// for the platform's drag distance).
    static constexpr double kDragStartDistance = 6;
    /// The share of the finger's way the strip follows beyond the first and the last page.
    static constexpr double kEdgeDamping = 0.35;
    static constexpr int kSlideMilliseconds = 240;
    static constexpr double kPagePadding = 64;
    static constexpr double kTilePadding = 8;
    static constexpr double kTileSpacing = 8;
    static constexpr double kHoverRadius = 14;
    static constexpr double kNamePixelSize = 12.5;

    LauncherPageStrip(LauncherView& view, QWidget* parent);
    ~LauncherPageStrip() override;

    [[nodiscard]] LauncherIconCache& iconCache() const noexcept { return *m_icons; }
    /// The id of the tile under the pointer.
    [[nodiscard]] const std::optional<std::string>& hoveredID() const noexcept { return m_hoveredID; }
    [[nodiscard]] bool isPageDragging() const noexcept { return m_isPageDragging; }
    /// The strip's offset while a page drag runs, damped at the ends.
    [[nodiscard]] double dragTranslation() const noexcept { return m_dragTranslation; }
    /// Where the strip shows now, in points from page 0 (negative to the left).
    [[nodiscard]] double offset() const noexcept { return m_offset + m_dragTranslation; }

    /// The tile's hover rule: entering names the tile; leaving clears only the tile's own name.
    void hoverChanged(bool entered, const std::string& itemID);
    /// The page a drag released with translation `translation` turns to.
    [[nodiscard]] static int dragTarget(double translation, int page, int pageCount, double width) noexcept;
    /// The damped translation of a drag of `translation` on `page` of `pageCount`.
    [[nodiscard]] static double dampedTranslation(double translation, int page, int pageCount) noexcept;

    /// The rectangle of the tile of item `index` on the current page, in this widget.
    [[nodiscard]] QRectF tileRect(int index) const;
    /// The item whose tile lies under `point` (this widget's coordinates), if any.
    [[nodiscard]] std::optional<LauncherItem> itemAt(QPointF point) const;

    /// What a tile's drag carries: the item's id as plain text, made afresh for each drag.
    [[nodiscard]] static std::unique_ptr<QMimeData> dragPayload(const LauncherItem& item);

    /// Moves to the view's current page, sliding for `milliseconds` (0: at once).
    void syncToPage(int milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Press { none, tile, background, itemDrag, pageDrag };

    /// Tile rectangle of `index` within a page whose left edge is at x = 0.
    [[nodiscard]] QRectF tileRectInPage(int index, const LauncherItem& item) const;
    [[nodiscard]] double maximumNameWidth() const;
    void paintTile(QPainter& painter, const QRectF& tile, const LauncherItem& item, bool hovered, int pixelSide);
    void paintEmptyState(QPainter& painter);
    void requestIcons(const std::vector<const LauncherItem*>& items, int page, int perPage, int pixelSide);
    void updateHover(QPointF point);
    void endPageDrag(double translation);
    /// Drags `item`'s tile, pressed at `m_pressPoint`, until it is dropped or given up.
    void dragItem(const LauncherItem& item);

    LauncherView& m_view;
    LauncherIconCache* const m_icons;
    QVariantAnimation* const m_slide;
    std::optional<std::string> m_hoveredID;
    double m_offset = 0;
    double m_dragTranslation = 0;
    bool m_isPageDragging = false;
    Press m_press = Press::none;
    QPointF m_pressPoint;
    std::optional<LauncherItem> m_pressedItem;
    /// The page and page count when the drag began.
    int m_dragPage = 0;
    int m_dragPageCount = 1;
};

} // namespace tessra
