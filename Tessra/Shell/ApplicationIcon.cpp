#include "Tessra/Shell/ApplicationIcon.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tessra::ApplicationIcon {
namespace {

/// Every size is drawn, not scaled, so the small tray sizes stay sharp.
constexpr int kSizes[] = {16, 18, 22, 24, 32, 48, 64, 128, 256};

QPixmap paint(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(0, 0, size, size);
    QLinearGradient wash(tile.topLeft(), tile.bottomRight());
    wash.setColorAt(0, QColor(0x4F, 0x8C, 0xFF));
    wash.setColorAt(1, QColor(0x7B, 0x4D, 0xF0));
    QPainterPath rounded;
    rounded.addRoundedRect(tile, size * 0.22, size * 0.22);
    painter.fillPath(rounded, wash);

    // A "T" of two bars, drawn rather than typed so it needs no font.
    const qreal bar = size * 0.16;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(size * 0.22, size * 0.24, size * 0.56, bar), bar / 3, bar / 3);
    painter.drawRoundedRect(QRectF((size - bar) / 2, size * 0.24, bar, size * 0.54), bar / 3, bar / 3);
    return pixmap;
}

} // namespace

QIcon icon()
{
    QIcon result;
    for (const int size : kSizes)
        result.addPixmap(paint(size));
    return result;
}

} // namespace tessra::ApplicationIcon
