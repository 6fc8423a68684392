#include "Tessra/Pages/Update/ApplicationIconView.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

namespace tessra {

ApplicationIconView::ApplicationIconView(int side, QWidget* parent) : QWidget(parent), m_side(side)
{
    setFixedSize(side, side);
    if (QGuiApplication::windowIcon().isNull())
        hide();
}

void ApplicationIconView::paintEvent(QPaintEvent*)
{
    const QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    icon.paint(&painter, rect());
}

} // namespace tessra
