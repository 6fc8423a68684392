/*
 * Draws one path's icon by asking the shared cache at every paint and repainting when the cache
 * reports that path.
 */
#include "Tessra/Pages/MultiApp/MultiAppIconView.h"

#include "Tessra/Pages/MultiApp/MultiAppIconCache.h"

#include <QPainter>

namespace tessra {

MultiAppIconView::MultiAppIconView(const QString& path, int side, QWidget* parent)
    : QWidget(parent), m_path(path), m_side(side)
{
    setObjectName(QStringLiteral("multiApp.icon"));
    setFixedSize(side, side);
    connect(&multiAppIconCache(), &MultiAppIconCache::iconChanged, this, [this](const QString& changed) {
        if (changed == m_path)
            update();
    });
}

void MultiAppIconView::paintEvent(QPaintEvent*)
{
    const QIcon icon = multiAppIconCache().icon(m_path);
    if (icon.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(m_side * ratio), qRound(m_side * ratio));
    QPixmap pixmap = icon.pixmap(pixels);
    if (pixmap.isNull())
        return;
    // The pixmap may come in another size than asked, so it is fitted here: side 40 at ratio 1.5
    // asks for 60 pixels, and a 30 by 15 pixmap becomes 60 by 30, drawn 40 by 20 and 10 from the
    // top.
    pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    const QSizeF drawn = QSizeF(pixmap.size()) / ratio;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), pixmap);
}

} // namespace tessra
