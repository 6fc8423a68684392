/*
 * Turns hover changes into an animated level: setHovering starts the animation, and each new value
 * is stored before the widget is asked to repaint, so its paint code reads the current level.
 */
#include "InterfaceKit/TessraUICore/TessraHoverFade.h"

#include "InterfaceKit/TessraUICore/TessraMotion.h"

#include <QVariantAnimation>
#include <QWidget>

namespace tessra {

TessraHoverFade::TessraHoverFade(QWidget* widget, std::chrono::milliseconds duration)
    : QObject(widget), m_widget(widget), m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(int(duration.count()));
    m_animation->setEasingCurve(TessraMotion::easeOut());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_level = value.toReal();
        m_widget->update();
    });
}

void TessraHoverFade::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_animation->stop();
    // Starting from the current level avoids a jump when the pointer leaves midway: at 0.4 the
    // fade runs from 0.4 to 0.
    m_animation->setStartValue(m_level);
    m_animation->setEndValue(hovering ? 1.0 : 0.0);
    m_animation->start();
}

} // namespace tessra
