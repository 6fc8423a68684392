/*
 * Draws glass behind a vertical layout that callers fill through body(). The constructor taking a
 * radius delegates to the one taking a shape, so the set-up is done in one place. Pointer events
 * only drive the hover fade, whose level reaches the glass in the paint handler.
 */
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraHoverFade.h"
#include "InterfaceKit/TessraUICore/TessraMotion.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tessra {

TessraGlassPanel::TessraGlassPanel(qreal cornerRadius, std::optional<QColor> tint, bool interactive, QWidget* parent)
    : TessraGlassPanel(TessraGlassShape::rounded(cornerRadius), std::move(tint), interactive, parent)
{
}

TessraGlassPanel::TessraGlassPanel(TessraGlassShape shape, std::optional<QColor> tint, bool interactive, QWidget* parent)
    : QWidget(parent), m_shape(shape), m_tint(std::move(tint)), m_interactive(interactive),
      m_body(new QVBoxLayout(this)), m_hover(new TessraHoverFade(this, TessraMotion::kHover))
{
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    TessraAppearance::repaintOnChange(this);
}

void TessraGlassPanel::setTint(std::optional<QColor> tint)
{
    m_tint = std::move(tint);
    // The tint is read only while painting, so no new layout is needed.
    update();
}

void TessraGlassPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TessraGlassSurface::paintPanel(painter, rect(), m_shape, m_tint, TessraAppearance::shared().scheme(), m_hover->level());
}

void TessraGlassPanel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_interactive)
        m_hover->setHovering(true);
}

void TessraGlassPanel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Needs no test of the flag, since a panel that is not interactive never turned hover on.
    m_hover->setHovering(false);
}

} // namespace tessra
