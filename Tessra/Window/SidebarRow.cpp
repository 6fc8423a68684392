#include "Tessra/Window/SidebarRow.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace tessra {

namespace {

constexpr qreal kSelectedOpacity = 0.14;
constexpr qreal kBadgeOpacity = 0.16;
constexpr int kCornerRadius = 6;

} // namespace

SidebarRow::SidebarRow(const QString& title, const QString& fallbackSymbol, QWidget* parent)
    : QAbstractButton(parent),
      m_image(new QLabel(this)),
      m_symbol(new TessraSymbolView(fallbackSymbol, 16, &TessraColors::secondaryText, this)),
      m_title(new TessraText(title, this)),
      m_badge(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(10);

    m_image->setObjectName(QStringLiteral("sidebarRowImage"));
    m_image->setFixedSize(kIconSide, kIconSide);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->hide();
    m_symbol->setObjectName(QStringLiteral("sidebarRowSymbol"));
    m_symbol->setFixedSize(kIconSide, kIconSide);
    row->addWidget(m_image, 0, Qt::AlignVCenter);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);

    m_title->setObjectName(QStringLiteral("sidebarRowTitle"));
    m_title->setTextFont(TessraFonts::system(13, QFont::Medium));
    m_title->setMaximumLines(1);
    row->addWidget(m_title, 1);

    m_badge->setObjectName(QStringLiteral("sidebarBadge"));
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setFont(TessraFonts::system(10, QFont::DemiBold));
    m_badge->setContentsMargins(6, 1, 6, 1);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->hide();
    row->addWidget(m_badge, 0, Qt::AlignVCenter);

    // The row is one click target: its parts never take the mouse.
    for (QWidget* part : {static_cast<QWidget*>(m_image), static_cast<QWidget*>(m_symbol),
                          static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_badge)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    TessraAppearance::repaintOnChange(this);
    applySymbolColor();
}

void SidebarRow::setTitle(const QString& title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

QString SidebarRow::title() const
{
    return m_title->fullText();
}

void SidebarRow::setImageData(const std::optional<std::string>& imageData)
{
    if (m_imageDataSet && m_imageData == imageData)
        return;
    m_imageDataSet = true;
    m_imageData = imageData;
    QImage image;
    if (imageData)
        image.loadFromData(reinterpret_cast<const uchar*>(imageData->data()), static_cast<int>(imageData->size()));
    if (image.isNull()) {
        m_image->clear();
        m_image->hide();
        m_symbol->show();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(image.scaled(QSize(kIconSide, kIconSide) * ratio, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    m_image->setPixmap(pixmap);
    m_image->show();
    m_symbol->hide();
}

void SidebarRow::setFallbackSymbol(const QString& systemName)
{
    m_symbol->setSystemName(systemName);
}

void SidebarRow::setBadge(std::optional<int> count)
{
    m_badge->setVisible(count.has_value());
    if (count)
        m_badge->setText(QString::number(*count));
}

void SidebarRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    applySymbolColor();
    update();
}

bool SidebarRow::showsImage() const
{
    return !m_image->isHidden();
}

void SidebarRow::applySymbolColor()
{
    if (m_selected)
        m_symbol->setColor([](TessraColorScheme) { return TessraColors::accent(); });
    else
        m_symbol->setColor(&TessraColors::secondaryText);
}

QSize SidebarRow::sizeHint() const
{
    const int height = std::max(kIconSide, QFontMetrics(TessraFonts::system(13, QFont::Medium)).height()) + 6 + 6;
    return {200, height};
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (m_selected) {
        painter.setBrush(TessraColors::withOpacity(TessraColors::accent(), kSelectedOpacity));
        painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    } else if (underMouse()) {
        painter.setBrush(TessraColors::hoverWash(scheme));
        painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    }
    if (!m_badge->isHidden()) {
        const QRectF badge = QRectF(m_badge->geometry());
        painter.setBrush(TessraColors::withOpacity(TessraColors::secondaryText(scheme), kBadgeOpacity));
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(TessraColors::withOpacity(TessraColors::accent(), 0.6), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    }
}

} // namespace tessra
