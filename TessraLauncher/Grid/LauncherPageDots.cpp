#include "TessraLauncher/Grid/LauncherPageDots.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "TessraLauncher/View/LauncherView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tessra {

LauncherPageDots::LauncherPageDots(LauncherView& view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("launcher.pageDots"));
    setFocusPolicy(Qt::NoFocus);
}

QRectF LauncherPageDots::dotRect(int index) const
{
    const int count = m_view.pageCount();
    const double rowWidth = kCurrentWidth + (count - 1) * kHeight + (count - 1) * kSpacing;
    const int current = m_view.currentPage();
    double left = (width() - rowWidth) / 2;
    for (int dot = 0; dot < index; ++dot)
        left += (dot == current ? kCurrentWidth : kHeight) + kSpacing;
    return {left, (height() - kHeight) / 2, index == current ? kCurrentWidth : kHeight, kHeight};
}

void LauncherPageDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = TessraAppearance::shared().scheme() == TessraColorScheme::dark;
    const QColor base = dark ? QColor(Qt::white) : QColor(0, 0, 0, static_cast<int>(0.85 * 255));
    const int current = m_view.currentPage();
    for (int index = 0; index < m_view.pageCount(); ++index) {
        QColor color = base;
        color.setAlphaF(base.alphaF() * (index == current ? 0.9F : 0.28F));
        QPainterPath dot;
        dot.addRoundedRect(dotRect(index), kHeight / 2, kHeight / 2);
        painter.fillPath(dot, color);
    }
}

void LauncherPageDots::mouseReleaseEvent(QMouseEvent* event)
{
    for (int index = 0; index < m_view.pageCount(); ++index) {
        if (dotRect(index).adjusted(-kSpacing / 2, -kHeight, kSpacing / 2, kHeight).contains(event->position())) {
            m_view.setPage(index, kTurnMilliseconds);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tessra
