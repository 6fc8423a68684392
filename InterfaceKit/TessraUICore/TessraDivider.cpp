/*
 * Fills the whole of a widget fixed at 1 pixel high with one colour, looked up from the current
 * scheme at each paint, so a repaint is all that a scheme change needs.
 */
#include "InterfaceKit/TessraUICore/TessraDivider.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QPainter>

namespace tessra {

TessraDivider::TessraDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    TessraAppearance::repaintOnChange(this);
}

void TessraDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), TessraColors::separator(TessraAppearance::shared().scheme()));
}

} // namespace tessra
