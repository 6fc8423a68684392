/*
 * Paints the switch from one number, m_position, which runs from 0 to 1. A change of the checked
 * state arrives in slideKnob through the toggled signal; there the number is either set at once or
 * handed to the animation, whose steps store it and ask for a repaint. paintEvent derives both the
 * track colour and the knob's place from it, so the two move together.
 */
#include "Tessra/Pages/Common/ToggleSwitch.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace tessra {

namespace {

constexpr int kKnobInset = 2;
constexpr int kSlideMilliseconds = 120;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent), m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide->setDuration(kSlideMilliseconds);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toReal();
        update();
    });
    // A state set in code (a model's value) shows at once; a click slides.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { slideKnob(on); });
    TessraAppearance::repaintOnChange(this);
}

void ToggleSwitch::slideKnob(bool on)
{
    const qreal target = on ? 1.0 : 0.0;
    // Stopped first, as a slide still running would go on writing m_position over the value set
    // below.
    m_slide->stop();
    if (!isVisible()) {
        m_position = target;
        update();
        return;
    }
    // Starts from where the knob is now, so a switch flipped back at 0.6 returns from 0.6 instead
    // of jumping to 1 first.
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(target);
    m_slide->start();
}

bool ToggleSwitch::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(0, 0, kWidth, kHeight).translated((width() - kWidth) / 2.0, (height() - kHeight) / 2.0);
    const qreal radius = track.height() / 2;

    const QColor off = TessraColors::withOpacity(TessraColors::secondaryText(scheme), 0.28);
    const QColor on = TessraColors::accent();
    QColor fill;
    // Alpha is mixed along with the colours, because the off colour is translucent.
    fill.setRgbF(off.redF() + (on.redF() - off.redF()) * m_position,
                 off.greenF() + (on.greenF() - off.greenF()) * m_position,
                 off.blueF() + (on.blueF() - off.blueF()) * m_position,
                 off.alphaF() + (on.alphaF() - off.alphaF()) * m_position);
    if (!isEnabled())
        fill = TessraColors::withOpacity(fill, fill.alphaF() * 0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knobSide = track.height() - 2 * kKnobInset;
    // With a height of 22 the knob is 22 - 4 = 18 wide and travels 38 - 18 - 4 = 16, so its left
    // edge runs from 2 to 18 and 2 pixels stay free at either end.
    const qreal travel = track.width() - knobSide - 2 * kKnobInset;
    const QRectF knob(track.left() + kKnobInset + travel * m_position, track.top() + kKnobInset, knobSide, knobSide);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knob.translated(0, 0.8));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(245, 245, 245));
    painter.drawEllipse(knob);

    if (hasFocus()) {
        painter.setPen(QPen(TessraColors::withOpacity(on, 0.55), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
}

} // namespace tessra
