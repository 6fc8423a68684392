/*
 * Paints a usage bar whose fill is worked out from the current width at each paint, so a resize
 * needs no stored state.
 */
#include "Tessra/Pages/SystemInfo/UsageBar.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "Tessra/Pages/SystemInfo/SystemInfoFigures.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessra {

UsageBar::UsageBar(double fraction, QColor tint, QWidget* parent)
    : QWidget(parent), m_fraction(fraction), m_tint(std::move(tint))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int UsageBar::fillWidth() const
{
    // At width 200, 0.42 fills 84 pixels; 0.005 rounds to 1 and is raised to the stub of 4. The
    // min comes last, so a bar 3 pixels wide fills 3, not 4.
    const auto filled = static_cast<int>(std::lround(width() * SystemInfoFigures::clamped(m_fraction)));
    return std::min(width(), std::max(kMinimumFill, filled));
}

void UsageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(TessraColors::withOpacity(m_tint, 0.14));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    const QRectF fill(0, 0, fillWidth(), height());
    // The gradient spans the fill, not the track, so the full tint is reached at the fill's right
    // end at any fraction.
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, TessraColors::withOpacity(m_tint, 0.65));
    gradient.setColorAt(1, m_tint);
    painter.setBrush(gradient);
    painter.drawRoundedRect(fill, radius, radius);
}

} // namespace tessra
