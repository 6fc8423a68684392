/*
 * Paints one rounded, translucent box behind whatever content is added to its body layout. The
 * colour is kept as a function of the scheme and asked again at each paint, so after a scheme
 * change a repaint is enough.
 */
#include "Tessra/Pages/Tool/TintedPanel.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <utility>

namespace tessra {

TintedPanel::TintedPanel(ColorOfScheme color, qreal opacity, qreal cornerRadius, int padding, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_opacity(opacity), m_cornerRadius(cornerRadius),
      m_body(new QVBoxLayout(this))
{
    m_body->setContentsMargins(padding, padding, padding, padding);
    m_body->setSpacing(0);
    // Without this the fill of the old scheme would stay on screen until something else caused a
    // repaint.
    TessraAppearance::repaintOnChange(this);
}

QColor TintedPanel::fillColor() const
{
    return TessraColors::withOpacity(m_color(TessraAppearance::shared().scheme()), m_opacity);
}

void TintedPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(outline, fillColor());
}

} // namespace tessra
