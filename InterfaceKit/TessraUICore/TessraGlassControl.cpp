#include "InterfaceKit/TessraUICore/TessraGlassControl.h"

#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraGlassShape.h"
#include "InterfaceKit/TessraUICore/TessraHoverFade.h"
#include "InterfaceKit/TessraUICore/TessraMotion.h"

#include <QEvent>
#include <QKeyEvent>

namespace tessra {

TessraGlassControl::TessraGlassControl(QWidget* parent)
    : QAbstractButton(parent), m_hover(new TessraHoverFade(this, TessraMotion::kHover))
{
    TessraControlLook::prepareButton(this);
}

bool TessraGlassControl::isHovering() const
{
    return m_hover->isHovering();
}

qreal TessraGlassControl::hoverLevel() const
{
    return m_hover->level();
}

bool TessraGlassControl::hitButton(const QPoint& position) const
{
    return TessraGlassShape::capsule().path(rect()).contains(position);
}

void TessraGlassControl::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hover->setHovering(isEnabled());
}

void TessraGlassControl::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hover->setHovering(false);
}

void TessraGlassControl::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_hover->setHovering(isEnabled() && underMouse());
}

void TessraGlassControl::keyPressEvent(QKeyEvent* event)
{
    if (TessraControlLook::isActivationKey(event->key())) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TessraGlassControl::keyReleaseEvent(QKeyEvent* event)
{
    if (TessraControlLook::isActivationKey(event->key())) {
        event->ignore();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

} // namespace tessra
