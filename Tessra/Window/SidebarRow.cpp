/*
 * Draws a sidebar row by hand: background, badge pill, focus ring, image and shortened title come
 * from `paintEvent()`, while the symbol and the badge's digits are child widgets. `placeParts()`
 * positions the children and cuts the title, and runs again after a change of title, badge or
 * size. The icon is either the decoded picture or the symbol widget, and `setImageData()` switches
 * between them.
 */
#include "Tessra/Window/SidebarRow.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace tessra {

namespace {

constexpr qreal kSelectedOpacity = 0.14;
constexpr qreal kBadgeOpacity = 0.16;
constexpr int kCornerRadius = 6;
constexpr int kHorizontalPadding = 8;
constexpr int kVerticalPadding = 3;
constexpr int kSpacing = 10;

QFont titleFont()
{
    return TessraFonts::system(13, QFont::Medium);
}

} // namespace

SidebarRow::SidebarRow(const QString& title, const QString& fallbackSymbol, QWidget* parent)
    : QAbstractButton(parent),
      m_symbol(new TessraSymbolView(fallbackSymbol, 16, &TessraColors::secondaryText, this)),
      m_title(title)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint the row when the pointer enters or leaves; the hover wash in `paintEvent()`
    // depends on it.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(titleFont());
    setAccessibleName(title);
    m_symbol->setObjectName(QStringLiteral("sidebarRowSymbol"));
    m_symbol->setFixedSize(kIconSide, kIconSide);
    // The row is one click target: its parts never take the mouse.
    m_symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    TessraAppearance::repaintOnChange(this);
    applySymbolColor();
    placeParts();
}

void SidebarRow::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title);
    placeParts();
    update();
}

void SidebarRow::setImageData(const std::optional<std::string>& imageData)
{
    if (imageData == m_imageData)
        return;
    // Stored before decoding, so bytes that do not decode are not tried again either.
    m_imageData = imageData;
    // The bytes come from repositories: the kit's decoder refuses what is not a small picture.
    const QImage image =
        imageData ? PluginIconView::decode(QByteArray::fromStdString(*imageData)).image : QImage();
    // Covers both missing data and data that gave no picture.
    if (image.isNull()) {
        m_image = QPixmap();
        m_symbol->show();
        update();
        return;
    }
    // The picture is scaled to device pixels and then marked with the ratio, which keeps it sharp.
    // At a ratio of 2 a square picture becomes 40 by 40 pixels and is still drawn 20 by 20.
    const qreal ratio = devicePixelRatioF();
    m_image = QPixmap::fromImage(image.scaled(QSize(kIconSide, kIconSide) * ratio, Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation));
    m_image.setDevicePixelRatio(ratio);
    m_symbol->hide();
    update();
}

void SidebarRow::setFallbackSymbol(const QString& systemName)
{
    m_symbol->setSystemName(systemName);
}

void SidebarRow::setBadge(std::optional<int> count)
{
    // The first call makes the label, even when it brings no count; later calls reuse it.
    if (!m_badge) {
        m_badge = new QLabel(this);
        m_badge->setObjectName(QStringLiteral("sidebarBadge"));
        m_badge->setTextFormat(Qt::PlainText);
        m_badge->setFont(TessraFonts::system(10, QFont::DemiBold));
        m_badge->setContentsMargins(6, 1, 6, 1);
        m_badge->setAlignment(Qt::AlignCenter);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (count)
        m_badge->setText(QString::number(*count));
    // Set before `placeParts()`, which skips a hidden badge and gives its room to the title.
    m_badge->setVisible(count.has_value());
    placeParts();
    update();
}

void SidebarRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    applySymbolColor();
    update();
}

void SidebarRow::applySymbolColor()
{
    // The symbol takes a function of the scheme rather than a fixed colour. The accent is the same
    // call for each scheme, so the argument is ignored.
    if (m_selected)
        m_symbol->setColor([](TessraColorScheme) { return TessraColors::accent(); });
    else
        m_symbol->setColor(&TessraColors::secondaryText);
}

QSize SidebarRow::sizeHint() const
{
    // The padding inside the row and around its parts.
    const int height = std::max(kIconSide, QFontMetrics(titleFont()).height()) + 4 * kVerticalPadding;
    // With a font no taller than the icon the height is 20 + 4 * 3 = 32. The width is only a wish,
    // as the row expands.
    return {200, height};
}

void SidebarRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The width decides where the title is cut, so the cut is made again at each resize.
    placeParts();
}

QRect SidebarRow::iconRect() const
{
    return {kHorizontalPadding, (height() - kIconSide) / 2, kIconSide, kIconSide};
}

QRect SidebarRow::titleRect() const
{
    // In a row 235 wide the title starts at 8 + 20 + 10 = 38 and ends at 227, which leaves 189. A
    // badge 24 wide starts at 203, so the title then ends at 193 and has 155. A row too narrow for
    // its parts gives a width of 0, not a negative one.
    const int left = kHorizontalPadding + kIconSide + kSpacing;
    int right = width() - kHorizontalPadding;
    if (m_badge && !m_badge->isHidden())
        right = m_badge->geometry().left() - kSpacing;
    return {left, kVerticalPadding, std::max(0, right - left), std::max(0, height() - 2 * kVerticalPadding)};
}

void SidebarRow::placeParts()
{
    // As a row of icon, title and badge, spaced 10 apart inside 8 and 3 of padding.
    m_symbol->setGeometry(iconRect());
    if (m_badge && !m_badge->isHidden()) {
        const QSize badge = m_badge->sizeHint();
        m_badge->setGeometry(width() - kHorizontalPadding - badge.width(), (height() - badge.height()) / 2,
                             badge.width(), badge.height());
    }
    // Comes after the badge is placed, because `titleRect()` reads the badge's geometry.
    m_elidedTitle = QFontMetrics(titleFont()).elidedText(m_title, Qt::ElideRight, titleRect().width());
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Selection wins over hover: a selected row shows no wash under the pointer.
    if (m_selected) {
        painter.setBrush(TessraColors::withOpacity(TessraColors::accent(), kSelectedOpacity));
        painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    } else if (underMouse()) {
        painter.setBrush(TessraColors::hoverWash(scheme));
        painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    }
    // Only the pill is painted here. Child widgets paint after their parent, so the label's digits
    // end up on top of it.
    if (m_badge && !m_badge->isHidden()) {
        const QRectF badge = QRectF(m_badge->geometry());
        painter.setBrush(TessraColors::withOpacity(TessraColors::secondaryText(scheme), kBadgeOpacity));
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(TessraColors::withOpacity(TessraColors::accent(), 0.6), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    }
    if (!m_image.isNull())
        style()->drawItemPixmap(&painter, iconRect(), Qt::AlignCenter, m_image);
    // The title is text from outside: drawn as it is, never read as markup.
    painter.setFont(titleFont());
    painter.setPen(TessraColors::primaryText(scheme));
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter, m_elidedTitle);
}

} // namespace tessra
