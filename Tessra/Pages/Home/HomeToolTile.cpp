/*
 * Builds and paints the clickable tool tile. The constructor lays icon, texts and chevron in one
 * row and makes them transparent to the mouse, so presses and hovers reach the tile. Painting
 * takes one of two paths: a tile at rest copies a panel from the application's QPixmapCache, a
 * hovered one draws its glass live. When the icon bytes change, only the icon widget is swapped,
 * in its place in the row.
 */
#include "Tessra/Pages/Home/HomeToolTile.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmapCache>
#include <QVBoxLayout>

namespace tessra {
namespace {

// Shared by the outline, the live panel and the cached panel, so that the three shapes agree.
constexpr qreal kCornerRadius = 12;
constexpr int kPadding = 14;
constexpr int kTitleLines = 2;

/// The tile takes every press and hover itself.
void passMouseThrough(QWidget* child)
{
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

// The symbol and icon bytes are stored in the initializer list because makeIcon() reads them from
// the members while the row is built.
HomeToolTile::HomeToolTile(const NavigationEntry& entry, const std::optional<QByteArray>& iconData, QString symbol,
                           QWidget* parent)
    : TessraGlassControl(parent), m_pluginID(entry.pluginID), m_symbol(std::move(symbol)), m_iconData(iconData)
{
    setObjectName(QStringLiteral("toolTile-") + QString::fromStdString(entry.pluginID));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(PageText::utf8(entry.title));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(12);
    row->addWidget(makeIcon());

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // This stretch and the equal one below the group keep the two texts vertically centred.
    texts->addStretch(1);
    // The title is the plug-in's own text; the group is a key of the host tables.
    auto* title = new TessraText(PageText::utf8(entry.title), this);
    title->setObjectName(QStringLiteral("toolTitle"));
    title->setTextFont(TessraFonts::system(14, QFont::DemiBold));
    // Two lines fit beside the icon, so common names show whole in a narrow tile.
    title->setMaximumLines(kTitleLines);
    passMouseThrough(title);
    texts->addWidget(title);
    auto* group = new TessraText(PageText::localized(entry.group.c_str()), this);
    group->setObjectName(QStringLiteral("toolGroup"));
    group->setTextFont(TessraFonts::caption());
    group->setTone(TessraTextTone::secondary);
    group->setMaximumLines(1);
    passMouseThrough(group);
    texts->addWidget(group);
    texts->addStretch(1);
    // Only the texts have a stretch factor, so spare width goes to them and the chevron stays at
    // the right edge.
    row->addLayout(texts, 1);

    auto* chevron = new TessraSymbolView(QStringLiteral("chevron.right"), TessraFonts::kCaption, &TessraColors::tertiaryText, this);
    passMouseThrough(chevron);
    row->addWidget(chevron);
}

// Builds the icon from the stored bytes and symbol and records it in m_icon; placing it in the
// layout is left to the caller.
QWidget* HomeToolTile::makeIcon()
{
    auto* icon = new PluginIconView(m_iconData, m_symbol, kIconSize, TessraColors::accent(), this);
    icon->setObjectName(QStringLiteral("toolIcon"));
    passMouseThrough(icon);
    m_icon = icon;
    return icon;
}

void HomeToolTile::setIconData(const std::optional<QByteArray>& iconData)
{
    // The comparison covers the bytes and whether there are any, so going from an image to none
    // still rebuilds the icon, then with the symbol.
    if (iconData == m_iconData)
        return;
    m_iconData = iconData;
    // Kept aside because makeIcon() overwrites m_icon.
    QWidget* old = m_icon;
    QWidget* icon = makeIcon();
    // The layout hands back the old icon's item, which is ours to delete.
    delete layout()->replaceWidget(old, icon);
    // Leaving the layout does not end the tile's ownership as parent, so the old widget would stay
    // a child without this.
    delete old;
    icon->show();
}

QPainterPath HomeToolTile::outline(const QRectF& rect) const
{
    return TessraGlassShape::rounded(kCornerRadius).path(rect);
}

void HomeToolTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    // The cache key holds no hover level, so a hovered tile cannot use the shared panel.
    if (hoverLevel() > 0) {
        TessraGlassSurface::paintPanel(painter, rect(), TessraGlassShape::rounded(kCornerRadius), std::nullopt, scheme,
                                       hoverLevel());
        return;
    }
    painter.drawPixmap(0, 0, restingPanel(size(), devicePixelRatioF(), scheme));
}

// The key holds all that changes the picture. A tile of 300 by 92 at ratio 2 looks under
// "homeToolTile:300x92@2:" plus the scheme's number and, if nothing is found, draws a pixmap of
// 600 by 184 device pixels.
QPixmap HomeToolTile::restingPanel(QSize size, qreal ratio, TessraColorScheme scheme)
{
    // Every tile of a grid has the same size: the glass is drawn once and shared.
    const QString key = QStringLiteral("homeToolTile:%1x%2@%3:%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(static_cast<int>(scheme));
    QPixmap panel;
    if (QPixmapCache::find(key, &panel))
        return panel;
    panel = QPixmap(size * ratio);
    // Set before painting, so the painter works in the tile's logical coordinates.
    panel.setDevicePixelRatio(ratio);
    panel.fill(Qt::transparent);
    QPainter painter(&panel);
    TessraGlassSurface::paintPanel(painter, QRectF(QPointF(0, 0), QSizeF(size)), TessraGlassShape::rounded(kCornerRadius),
                                   std::nullopt, scheme, 0);
    // Ended before the pixmap is copied into the cache, since a pixmap should not be shared while
    // a painter is active on it.
    painter.end();
    QPixmapCache::insert(key, panel);
    return panel;
}

} // namespace tessra
