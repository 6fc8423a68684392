/*
 * Spins by redrawing twelve fixed spokes with shifted opacities. An endless animation yields the
 * current step, and paintEvent derives each spoke's opacity from its distance behind that step.
 * The animation runs only between the show and hide events, so a hidden spinner costs no timer
 * work.
 */
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tessra {
namespace {

constexpr int kSpokes = 12;
constexpr int kTurnMilliseconds = 1000;

} // namespace

TessraProgressSpinner::TessraProgressSpinner(int side, QWidget* parent)
    : QWidget(parent), m_side(side), m_turn(new QVariantAnimation(this))
{
    setFixedSize(side, side);
    m_turn->setStartValue(0);
    // Step 12 is the same as step 0 after the modulo below, so the turn closes without a jump;
    // each step lasts about 83 ms.
    m_turn->setEndValue(kSpokes);
    m_turn->setDuration(kTurnMilliseconds);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const int step = value.toInt() % kSpokes;
        // The animation ticks more often than the step changes, so repeated values cause no
        // repaint.
        if (step != m_step) {
            m_step = step;
            update();
        }
    });
    TessraAppearance::repaintOnChange(this);
}

void TessraProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void TessraProgressSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}

void TessraProgressSpinner::paintEvent(QPaintEvent*)
{
    const QColor ink = TessraColors::primaryText(TessraAppearance::shared().scheme());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = m_side / 2.0;
    QPen pen;
    pen.setWidthF(std::max(1.5, m_side / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // Adding kSpokes keeps the remainder from going negative. At step 2, spoke 1 has age 1 and
        // opacity 0.79, while spoke 3 has age 11 and opacity 0.19.
        const int age = (m_step - spoke + kSpokes) % kSpokes;
        pen.setColor(TessraColors::withOpacity(ink, 0.85 - 0.06 * age));
        painter.setPen(pen);
        painter.save();
        painter.rotate(spoke * 360.0 / kSpokes);
        painter.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer * 0.9));
        painter.restore();
    }
}

} // namespace tessra
