/*
 * Turns pointer, key and enabled-state events into the behaviour that the custom-painted buttons
 * share. Hover lives in one fade object: the enter, leave and enabled-change handlers drive it,
 * and subclasses read its level while painting. The outline is the single source for both hit
 * testing and the focus ring, so overriding it changes the two together.
 */
#include "InterfaceKit/TessraUICore/TessraGlassControl.h"

#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraGlassShape.h"
#include "InterfaceKit/TessraUICore/TessraHoverFade.h"
#include "InterfaceKit/TessraUICore/TessraMotion.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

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

QPainterPath TessraGlassControl::outline(const QRectF& rect) const
{
    return TessraGlassShape::capsule().path(rect);
}

bool TessraGlassControl::hitButton(const QPoint& position) const
{
    // The corners of the widget's rectangle lie outside the capsule, so a press there does not
    // count.
    return outline(rect()).contains(position);
}

bool TessraGlassControl::event(QEvent* event)
{
    const bool handled = QAbstractButton::event(event);
    // The ring goes over whatever the button painted, so every kit button shows focus alike;
    // only once the keyboard moved the focus in this window (not for the focus a window
    // hands its first button when it opens).
    if (event->type() == QEvent::Paint && hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QPainter painter(this);
        // Half the ring's width comes off each side, so that a stroke centred on the outline stays
        // within the widget.
        const qreal inset = TessraControlLook::kFocusRingWidth / 2;
        TessraControlLook::paintFocusRing(painter, outline(QRectF(rect()).adjusted(inset, inset, -inset, -inset)));
    }
    return handled;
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
    if (TessraControlLook::isDefaultButtonKey(event->key())) {
        // An ignored key event travels on to the parent widget, which is how it reaches the
        // window.
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TessraGlassControl::keyReleaseEvent(QKeyEvent* event)
{
    if (TessraControlLook::isDefaultButtonKey(event->key())) {
        // The release takes the same way as the press, so the button never handles half a
        // keystroke.
        event->ignore();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

} // namespace tessra
