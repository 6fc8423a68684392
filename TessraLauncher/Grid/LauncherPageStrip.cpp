/*
 * Paints the pages as one long strip and turns pointer events into hover, launch, page turn, item
 * drag or close. The view owns the page number and the model the items; this widget owns the
 * strip's position, the sum of m_offset (at rest or sliding) and m_dragTranslation (set during a
 * page drag). Painting and hit testing share tileRectInPage() and that sum, so a tile reacts where
 * it is drawn. A press records the item and page, moves decide which gesture it becomes, and the
 * release acts on the result.
 */
#include "TessraLauncher/Grid/LauncherPageStrip.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Grid/LauncherIconCache.h"
#include "TessraLauncher/Grid/LauncherLaunch.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tessra {
namespace {

constexpr double kShadowOpacity = 0.35;
constexpr double kShadowRadius = 8;
constexpr double kShadowDown = 4;
constexpr int kBadgeSymbolSize = 9;
constexpr double kBadgePadding = 4;
constexpr double kBadgeRight = 2;
// A share of the icon size, unlike the padding and right offset above, which are plain widget
// units.
constexpr double kBadgeRaise = 0.3;
constexpr int kEmptySymbolSize = 34;
constexpr double kEmptyTitleSize = 20;
constexpr double kEmptySpacing = 8;

bool isDark()
{
    return TessraAppearance::shared().scheme() == TessraColorScheme::dark;
}

// Multiplies the alpha the colour already has instead of replacing it: the light base colour at
// 0.85 with `alpha` 0.12 comes out near 0.10.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

/// White in dark, black at 0.85 in light: the names, the dots and the empty title.
QColor baseColor()
{
    return isDark() ? QColor(Qt::white) : QColor(0, 0, 0, static_cast<int>(0.85 * 255));
}

// Used both to measure names in tileRectInPage() and to draw them; if the two differed, tiles
// would no longer fit their names.
QFont nameFont()
{
    return TessraFonts::system(LauncherPageStrip::kNamePixelSize, QFont::Medium);
}

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

/// A soft shadow under the icon: the icon's shape in black, blurred by drawing it spread
/// out in faint rings.
void paintShadow(QPainter& painter, const QImage& icon, const QRectF& target)
{
    if (icon.isNull())
        return;
    QImage shape(icon.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        shapePainter.drawImage(0, 0, icon);
        // SourceIn keeps the alpha already drawn and takes the colour of the fill, which leaves a
        // black silhouette of the icon.
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shapePainter.fillRect(shape.rect(), Qt::black);
    }
    painter.save();
    constexpr int kRings = 4;
    // Each of the four rings is drawn at 0.35 / 4 = 0.0875, so where all overlap under an opaque
    // icon the shadow builds up to about 0.31, and it thins towards the edge.
    painter.setOpacity(painter.opacity() * kShadowOpacity / kRings);
    for (int ring = 1; ring <= kRings; ++ring) {
        // Spreads of 2, 4, 6 and 8; half goes to each side, so the widest ring reaches 4 beyond
        // the icon before the downward shift.
        const double spread = kShadowRadius * ring / kRings;
        painter.drawImage(target.adjusted(-spread / 2, -spread / 2 + kShadowDown, spread / 2, spread / 2 + kShadowDown), shape);
    }
    painter.restore();
}

} // namespace

// The icon cache and the slide animation are children of this widget, so Qt deletes them with it.
LauncherPageStrip::LauncherPageStrip(LauncherView& view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_icons(new LauncherIconCache(this))
    , m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("launcher.pageStrip"));
    // Without tracking, moves would arrive only while a button is held and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // A slide writes only m_offset, on every frame. Code that sets m_offset itself must stop the
    // slide first.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = value.toDouble();
        update();
    });
    connect(m_icons, &LauncherIconCache::iconArrived, this, qOverload<>(&QWidget::update));
    LauncherModel& model = view.model();
    for (auto signal : {&LauncherModel::itemsChanged, &LauncherModel::queryChanged, &LauncherModel::selectedFilterChanged,
                        &LauncherModel::iconSizeChanged, &LauncherModel::groupsChanged})
        connect(&model, signal, this, [this] {
            // After any of these changes another tile may lie under a resting pointer, so the
            // hover is dropped until the next mouse move finds it again.
            m_hoveredID.reset();
            update();
        });
}

LauncherPageStrip::~LauncherPageStrip() = default;

// The order of calls does not matter: if B was entered before A's leave arrives, that leave finds
// B hovered and changes nothing. A repaint is requested only when the hovered id really changes.
void LauncherPageStrip::hoverChanged(bool entered, const std::string& itemID)
{
    if (entered) {
        if (m_hoveredID != itemID) {
            m_hoveredID = itemID;
            update();
        }
        return;
    }
    if (m_hoveredID == itemID) {
        // `itemID` may refer to the string inside m_hoveredID, as it does from leaveEvent() and
        // updateHover(), so it must not be read after this reset.
        m_hoveredID.reset();
        update();
    }
}

// On page 0 a pull of 100 to the right moves the strip by 35; on a middle page it moves the full
// 100. With a single page both directions are damped.
double LauncherPageStrip::dampedTranslation(double translation, int page, int pageCount) noexcept
{
    if ((page == 0 && translation > 0) || (page == pageCount - 1 && translation < 0))
        return translation * kEdgeDamping;
    return translation;
}

int LauncherPageStrip::dragTarget(double translation, int page, int pageCount, double width) noexcept
{
    // At least 60 however narrow the widget: a width of 1000 needs more than 120, while a width of
    // 400 would give 48 and so needs more than 60. A drag of exactly the threshold stays on its
    // page.
    const double threshold = std::max(0.12 * width, 60.0);
    // Moving the strip left uncovers the next page, hence the negative side adds one. Both results
    // are clamped at the ends.
    if (translation < -threshold)
        return std::min(page + 1, pageCount - 1);
    if (translation > threshold)
        return std::max(page - 1, 0);
    return page;
}

// An icon size of 96 allows names 128 wide; at 64 the sum is only 96, so the floor of 112 applies.
double LauncherPageStrip::maximumNameWidth() const
{
    return std::max(m_view.model().iconSize() + 32, 112.0);
}

// The tile hugs its icon and name and is centred across its cell, so its width varies with the
// name and the space beside it counts as background. Index 7 with 5 columns falls in column 2, row
// 1. The column count must not be 0.
QRectF LauncherPageStrip::tileRectInPage(int index, const LauncherItem& item) const
{
    const LauncherPageMetrics metrics = m_view.metrics();
    const double iconSize = m_view.model().iconSize();
    const int column = index % metrics.columns;
    const int row = index / metrics.columns;
    const double gridWidth = metrics.columns * metrics.cellWidth + (metrics.columns - 1) * LauncherPageMetrics::kColumnSpacing;
    // The grid is centred in the room between the paddings; when it is wider than that room, it
    // starts at the left padding instead of sliding under it.
    const double left = kPagePadding + std::max(0.0, (width() - 2 * kPagePadding - gridWidth) / 2);
    const double cellLeft = left + column * (metrics.cellWidth + LauncherPageMetrics::kColumnSpacing);
    const double cellTop = LauncherPageMetrics::kGridHoverInset + row * (metrics.cellHeight + metrics.rowSpacing);
    const QFontMetricsF font(nameFont());
    // Capped at the width where paintTile() elides the name, so a long name does not widen the
    // tile beyond what is drawn.
    const double nameWidth = std::min(font.horizontalAdvance(QString::fromStdString(item.name)), maximumNameWidth());
    const double contentWidth = std::max(iconSize, nameWidth);
    const double tileWidth = contentWidth + 2 * kTilePadding;
    const double tileHeight = 2 * kTilePadding + iconSize + kTileSpacing + font.height();
    return {cellLeft + (metrics.cellWidth - tileWidth) / 2, cellTop, tileWidth, tileHeight};
}

QRectF LauncherPageStrip::tileRect(int index) const
{
    const auto items = m_view.model().filteredItemPointers();
    const int page = m_view.currentPage();
    // `index` counts within the current page: with 20 items per page, index 3 on page 2 is item 43
    // of the filtered list.
    const std::size_t position = static_cast<std::size_t>(page) * m_view.metrics().itemsPerPage() + index;
    // The sign needs its own test: on page 1, index -1 would otherwise reach the last item of page
    // 0. Past the end the result is an empty rectangle.
    if (index < 0 || position >= items.size())
        return {};
    return tileRectInPage(index, *items[position]).translated(offset() + page * width(), 0);
}

// Returns a copy, so the item remembered at a press stays usable when the model's list changes
// before the release.
std::optional<LauncherItem> LauncherPageStrip::itemAt(QPointF point) const
{
    if (width() <= 0)
        return std::nullopt;
    const auto items = m_view.model().filteredItemPointers();
    const double stripX = point.x() - offset();
    // With a width of 1000 and an offset of -1000, x = 300 is 1300 along the strip: page 1, 300
    // into it. Rounding down matters left of page 0, where -50 must give page -1 and be refused;
    // truncation would give page 0.
    const int page = static_cast<int>(std::floor(stripX / width()));
    const int perPage = static_cast<int>(m_view.metrics().itemsPerPage());
    if (page < 0 || page >= m_view.pageCount())
        return std::nullopt;
    const QPointF inPage(stripX - page * width(), point.y());
    for (int index = 0; index < perPage; ++index) {
        const std::size_t position = static_cast<std::size_t>(page) * perPage + index;
        if (position >= items.size())
            break;
        if (tileRectInPage(index, *items[position]).contains(inPage))
            return *items[position];
    }
    return std::nullopt;
}

void LauncherPageStrip::syncToPage(int milliseconds)
{
    // Page n rests at -n widths: page 2 of a widget 1000 wide rests at -2000.
    const double target = -m_view.currentPage() * static_cast<double>(width());
    // Stopped first, or the next frame of a running slide would overwrite the offset set below.
    m_slide->stop();
    if (milliseconds <= 0 || !isVisible()) {
        m_offset = target;
        update();
        return;
    }
    m_slide->setDuration(milliseconds);
    // Starts from where the strip shows now, so a new turn in the middle of a slide carries on
    // without a jump.
    m_slide->setStartValue(m_offset);
    m_slide->setEndValue(target);
    m_slide->start();
}

void LauncherPageStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto items = m_view.model().filteredItemPointers();
    if (items.empty()) {
        paintEmptyState(painter);
        return;
    }
    const int perPage = static_cast<int>(m_view.metrics().itemsPerPage());
    // Icons are asked for in device pixels: size 64 on a screen with ratio 1.5 gives 96.
    const int pixelSide = static_cast<int>(std::lround(m_view.model().iconSize() * devicePixelRatioF()));
    const int pageCount = m_view.pageCount();
    requestIcons(items, m_view.currentPage(), perPage, pixelSide);
    const double stripOffset = offset();
    const int first = std::max(0, static_cast<int>(std::floor(-stripOffset / width())));
    // Only pages that show are painted. At width 1000 and offset -1300 that is pages 1 and 2. At
    // rest on page 1 the last visible unit is 1999, which still belongs to page 1; without the - 1
    // the hidden page 2 would be painted too.
    const int last = std::min(pageCount - 1, static_cast<int>(std::floor((width() - 1 - stripOffset) / width())));
    // paintTile() measures and elides names with the painter's current font, so this must come
    // before the loop.
    painter.setFont(nameFont());
    for (int page = first; page <= last; ++page) {
        const double pageLeft = stripOffset + page * static_cast<double>(width());
        for (int index = 0; index < perPage; ++index) {
            const std::size_t position = static_cast<std::size_t>(page) * perPage + index;
            if (position >= items.size())
                break;
            const LauncherItem& item = *items[position];
            const QRectF tile = tileRectInPage(index, item).translated(pageLeft, 0);
            paintTile(painter, tile, item, m_hoveredID == item.id, pixelSide);
        }
    }
}

void LauncherPageStrip::paintTile(QPainter& painter, const QRectF& tile, const LauncherItem& item, bool hovered,
                                  int pixelSide)
{
    const double iconSize = m_view.model().iconSize();
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    if (hovered)
        TessraGlassSurface::paintGlass(painter, tile, TessraGlassShape::rounded(kHoverRadius), QColor(Qt::black), scheme);

    const QRectF iconArea(tile.center().x() - iconSize / 2, tile.top() + kTilePadding, iconSize, iconSize);
    // A null image is normal while the icon loads; the cache's iconArrived signal repaints the
    // strip later.
    const QImage icon = m_icons->image(item, pixelSide);
    if (icon.isNull()) {
        // The icon has not arrived (or there is none): an empty rounded square holds its place.
        QPainterPath placeholder;
        placeholder.addRoundedRect(iconArea.adjusted(4, 4, -4, -4), iconSize * 0.2, iconSize * 0.2);
        painter.fillPath(placeholder, withAlpha(baseColor(), 0.12));
    } else {
        // Fitted inside the square without distortion: an image of 128 by 64 in an area of 64
        // becomes 64 by 32, centred.
        QSizeF fitted = QSizeF(icon.size()).scaled(iconArea.size(), Qt::KeepAspectRatio);
        const QRectF target(iconArea.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        paintShadow(painter, icon, target);
        painter.drawImage(target, icon);
    }

    const double nameTop = iconArea.bottom() + kTileSpacing;
    const QFontMetricsF font(painter.font());
    const double nameWidth = maximumNameWidth();
    // Drawn as plain text: a name is never markup.
    const QString name = font.elidedText(QString::fromStdString(item.name), Qt::ElideRight, nameWidth);
    const QRectF nameArea(tile.center().x() - nameWidth / 2, nameTop, nameWidth, font.height());
    // Set for each tile, because the badge code below leaves the painter without a pen.
    painter.setPen(baseColor());
    painter.drawText(nameArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);

    if (item.kind != LauncherItem::Kind::instance)
        return;
    // 9 + 2 * 4 = 17 across. The circle's box ends 2 beyond the tile's right edge and 0.3 of the
    // icon size above its bottom, which is 19.2 for an icon of 64.
    const double diameter = kBadgeSymbolSize + 2 * kBadgePadding;
    const QPointF corner(tile.right() + kBadgeRight, tile.bottom() - kBadgeRaise * iconSize);
    const QRectF badge(corner.x() - diameter, corner.y() - diameter, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TessraColors::accent());
    painter.drawEllipse(badge);
    TessraSymbols::paint(painter, badge, QStringLiteral("square.on.square"), kBadgeSymbolSize, Qt::white, devicePixelRatioF());
}

void LauncherPageStrip::paintEmptyState(QPainter& painter)
{
    const bool dark = isDark();
    // An empty query means there is nothing to list, otherwise the search found nothing. The hint
    // depends only on a group being selected and can appear with either title.
    const QString title = text(m_view.model().query().empty() ? "empty.noApps" : "empty.noMatch");
    const bool showsHint = m_view.model().selectedGroup().has_value();
    const QFont titleFont = TessraFonts::system(kEmptyTitleSize, QFont::Normal);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF hintMetrics(TessraFonts::caption());
    // The block's full height, hint included, is needed before anything is drawn, since it decides
    // where the centred block starts.
    double height = kEmptySymbolSize + kEmptySpacing + titleMetrics.height();
    if (showsHint)
        height += kEmptySpacing + hintMetrics.height();
    double top = (this->height() - height) / 2;
    const QRectF symbol(0, top, width(), kEmptySymbolSize);
    TessraSymbols::paint(painter, symbol, QStringLiteral("square.grid.2x2"), kEmptySymbolSize,
                         dark ? QColor(255, 255, 255, 115) : QColor(0, 0, 0, 102), devicePixelRatioF());
    top += kEmptySymbolSize + kEmptySpacing;
    painter.setFont(titleFont);
    painter.setPen(withAlpha(baseColor(), 0.8));
    painter.drawText(QRectF(0, top, width(), titleMetrics.height()), Qt::AlignHCenter | Qt::TextSingleLine, title);
    if (!showsHint)
        return;
    top += titleMetrics.height() + kEmptySpacing;
    painter.setFont(TessraFonts::caption());
    painter.setPen(dark ? QColor(255, 255, 255, 166) : QColor(0, 0, 0, 153));
    painter.drawText(QRectF(0, top, width(), hintMetrics.height()), Qt::AlignHCenter | Qt::TextSingleLine,
                     text("empty.groupHint"));
}

void LauncherPageStrip::requestIcons(const std::vector<const LauncherItem*>& items, int page, int perPage, int pixelSide)
{
    // The current page first, then the pages beside it.
    std::vector<const LauncherItem*> wanted;
    for (const int shown : {page, page + 1, page - 1}) {
        // Page 0 has no page before it. Beyond the last page no check is needed here, as the size
        // test below ends the loop at its first index.
        if (shown < 0)
            continue;
        for (int index = 0; index < perPage; ++index) {
            const std::size_t position = static_cast<std::size_t>(shown) * perPage + index;
            if (position >= items.size())
                break;
            wanted.push_back(items[position]);
        }
    }
    m_icons->request(wanted, pixelSide);
}

void LauncherPageStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resting offsets are multiples of the width, so after a resize the old one would leave the
    // strip between two pages. It settles at once, without a slide.
    syncToPage(0);
}

void LauncherPageStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPoint = event->position();
    m_pressedItem = itemAt(m_pressPoint);
    m_press = m_pressedItem ? Press::tile : Press::background;
    // Page and count are frozen for the whole gesture, so the drag's offset, damping and target
    // refer to the same page even if the view changes in between.
    m_dragPage = m_view.currentPage();
    m_dragPageCount = m_view.pageCount();
}

void LauncherPageStrip::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position());
    if (m_press == Press::none)
        return;
    const QPointF moved = event->position() - m_pressPoint;
    if (m_press == Press::tile && std::hypot(moved.x(), moved.y()) >= QApplication::startDragDistance()) {
        // A moved tile is that item's drag, never a click.
        m_press = Press::itemDrag;
        // Blocks until the drop or cancel, and resets m_press itself before returning.
        dragItem(*m_pressedItem);
        return;
    }
    // A move of (4, 5) is about 6.4 long and starts the drag, (4, 4) at about 5.7 does not. Once
    // started, it stays a page drag even if the pointer returns to where it was pressed.
    if (m_press == Press::background && std::hypot(moved.x(), moved.y()) >= kDragStartDistance)
        m_press = Press::pageDrag;
    if (m_press != Press::pageDrag)
        return;
    m_isPageDragging = true;
    m_slide->stop();
    // The translation is measured from the press point, so the base is the pressed page's resting
    // offset; a slide still under way is cut short here.
    m_offset = -m_dragPage * static_cast<double>(width());
    m_dragTranslation = dampedTranslation(moved.x(), m_dragPage, m_dragPageCount);
    update();
}

void LauncherPageStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Press press = m_press;
    m_press = Press::none;
    if (press == Press::pageDrag) {
        // Passes the pointer's real distance, not the damped one, so the page threshold is judged
        // by how far the hand moved.
        endPageDrag(event->position().x() - m_pressPoint.x());
        return;
    }
    if (press == Press::tile) {
        // A click needs press and release on the same item. Ids are compared because the list may
        // have changed meanwhile, and the item found now is the one launched.
        const auto released = itemAt(event->position());
        if (released && m_pressedItem && released->id == m_pressedItem->id)
            LauncherLaunch::launch(m_view, *released);
        return;
    }
    if (press == Press::background && !m_isPageDragging)
        m_view.requestClose();
}

void LauncherPageStrip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_hoveredID)
        hoverChanged(false, *m_hoveredID);
}

void LauncherPageStrip::contextMenuEvent(QContextMenuEvent* event)
{
    // A secondary click on a tile opens its item's menu; the background has none.
    if (const auto item = itemAt(event->pos()))
        m_view.showItemMenu(*item, event->globalPos());
}

void LauncherPageStrip::updateHover(QPointF point)
{
    const auto item = itemAt(point);
    if (item) {
        hoverChanged(true, item->id);
        return;
    }
    if (m_hoveredID)
        hoverChanged(false, *m_hoveredID);
}

std::unique_ptr<QMimeData> LauncherPageStrip::dragPayload(const LauncherItem& item)
{
    auto payload = std::make_unique<QMimeData>();
    payload->setText(QString::fromStdString(item.id));
    return payload;
}

void LauncherPageStrip::dragItem(const LauncherItem& item)
{
    // Allocated with a parent and not deleted here, because Qt disposes of a QDrag once the drag
    // is over. It also takes ownership of the payload, hence the release() below.
    auto* drag = new QDrag(this);
    drag->setMimeData(dragPayload(item).release());
    // The tile as it shows, held where it was pressed.
    for (int index = 0; index < static_cast<int>(m_view.metrics().itemsPerPage()); ++index) {
        // Looks only at the current page's tiles. If none lies under the press point, the drag
        // still runs, just without a picture.
        const QRectF tile = tileRect(index);
        if (!tile.contains(m_pressPoint))
            continue;
        drag->setPixmap(grab(tile.toAlignedRect()));
        // Relative to the tile's corner: a press at (130, 90) on a tile at (100, 50) holds the
        // picture at (30, 40).
        drag->setHotSpot((m_pressPoint - tile.topLeft()).toPoint());
        break;
    }
    drag->exec(Qt::CopyAction);
    m_press = Press::none;
}

void LauncherPageStrip::endPageDrag(double translation)
{
    const int target = dragTarget(translation, m_dragPage, m_dragPageCount, width());
    // The drag is folded into m_offset and then zeroed, so offset() keeps its value and the slide
    // starts where the strip was let go: at width 1000 on page 1, a drag of -200 gives -1200,
    // which then slides to -2000.
    m_offset += m_dragTranslation;
    m_dragTranslation = 0;
    m_view.setPage(target, kSlideMilliseconds);
    // Needed even when the target is the page already shown: after too short a drag this is what
    // brings the strip back.
    syncToPage(kSlideMilliseconds);
    // Cleared after this event, so a click that ends the drag does not close the launcher.
    QTimer::singleShot(0, this, [this] { m_isPageDragging = false; });
}

} // namespace tessra
