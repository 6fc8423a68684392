/*
 * Paints glass behind its children while a flag set by the caller is on, and nothing otherwise.
 * The children stay laid out and visible in both states.
 */
#include "InterfaceKit/TessraUICore/TessraGlassHoverTile.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tessra {

TessraGlassHoverTile::TessraGlassHoverTile(qreal cornerRadius, std::optional<QColor> tint, bool active, QWidget* parent)
    : QWidget(parent), m_cornerRadius(cornerRadius), m_tint(std::move(tint)), m_active(active),
      m_body(new QVBoxLayout(this))
{
    m_body->setContentsMargins(0, 0, 0, 0);
    TessraAppearance::repaintOnChange(this);
}

void TessraGlassHoverTile::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // The flag affects only painting, so a repaint is enough and the layout is left alone.
    update();
}

void TessraGlassHoverTile::paintEvent(QPaintEvent*)
{
    if (!m_active)
        return;
    QPainter painter(this);
    // The shape is built from the stored radius at each paint.
    TessraGlassSurface::paintGlass(painter, rect(), TessraGlassShape::rounded(m_cornerRadius), m_tint,
                                   TessraAppearance::shared().scheme());
}

} // namespace tessra
