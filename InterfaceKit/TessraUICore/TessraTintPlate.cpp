#include "InterfaceKit/TessraUICore/TessraTintPlate.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QPainter>

namespace tessra {

TessraTintPlate::TessraTintPlate(qreal opacity, qreal radius, QWidget* parent)
    : QWidget(parent), m_opacity(opacity), m_radius(radius)
{
    TessraAppearance::repaintOnChange(this);
}

void TessraTintPlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TessraColors::withOpacity(TessraColors::primaryText(TessraAppearance::shared().scheme()), m_opacity));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

} // namespace tessra
