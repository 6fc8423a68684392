/*
 * Draws the page indicator and turns the page on a click. Painting and hit testing both take their
 * geometry from dotRects(), which works it out from the view's page count and current page on each
 * call. The widget keeps no page state of its own, so the two cannot disagree about where a dot
 * lies.
 */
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

std::vector<QRectF> LauncherPageDots::dotRects() const
{
    // Each of the view's page figures filters the whole item list: read once, not per dot.
    const int count = m_view.pageCount();
    const int current = m_view.currentPage();
    // One wide dot, the remaining dots at kHeight, and a gap between neighbours: 3 pages give 20 +
    // 2 * 8 + 2 * 10 = 56, so in a widget 200 wide the row starts at 72.
    const double rowWidth = kCurrentWidth + (count - 1) * kHeight + (count - 1) * kSpacing;
    std::vector<QRectF> dots;
    dots.reserve(static_cast<std::size_t>(count));
    double left = (width() - rowWidth) / 2;
    for (int index = 0; index < count; ++index) {
        const double dotWidth = index == current ? kCurrentWidth : kHeight;
        dots.emplace_back(left, (height() - kHeight) / 2, dotWidth, kHeight);
        left += dotWidth + kSpacing;
    }
    return dots;
}

void LauncherPageDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = TessraAppearance::shared().scheme() == TessraColorScheme::dark;
    const QColor base = dark ? QColor(Qt::white) : QColor(0, 0, 0, static_cast<int>(0.85 * 255));
    const int current = m_view.currentPage();
    const std::vector<QRectF> dots = dotRects();
    for (std::size_t index = 0; index < dots.size(); ++index) {
        QColor color = base;
        // Scales the base colour's own alpha, so in light the current dot ends near 0.85 * 0.9 =
        // 0.76.
        color.setAlphaF(base.alphaF() * (static_cast<int>(index) == current ? 0.9F : 0.28F));
        QPainterPath dot;
        dot.addRoundedRect(dots[index], kHeight / 2, kHeight / 2);
        painter.fillPath(dot, color);
    }
}

void LauncherPageDots::mouseReleaseEvent(QMouseEvent* event)
{
    const std::vector<QRectF> dots = dotRects();
    for (std::size_t index = 0; index < dots.size(); ++index) {
        // Half a gap on each side makes neighbouring targets meet without a dead strip, and
        // kHeight more above and below eases aiming: an 8 by 8 dot takes clicks over 18 by 24. On
        // a shared edge the lower page wins, being tested first.
        if (dots[index].adjusted(-kSpacing / 2, -kHeight, kSpacing / 2, kHeight).contains(event->position())) {
            m_view.setPage(static_cast<int>(index), kTurnMilliseconds);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tessra
