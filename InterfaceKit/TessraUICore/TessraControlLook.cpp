/*
 * Gives buttons their common focus, hover and repaint setup and the drawing helpers for focus
 * ring, pressed and disabled states. The focus choice is one process-wide flag that prepareButton
 * reads once per call, so it has to be set before the buttons are prepared.
 */
#include "InterfaceKit/TessraUICore/TessraControlLook.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <atomic>

namespace tessra::TessraControlLook {
namespace {

std::atomic<bool>& takeFocusSetting() noexcept
{
    static std::atomic<bool> takeFocus{true};
    return takeFocus;
}

} // namespace

void setButtonsTakeFocus(bool takeFocus) noexcept
{
    takeFocusSetting() = takeFocus;
}

bool buttonsTakeFocus() noexcept
{
    return takeFocusSetting();
}

void prepareButton(QAbstractButton* button)
{
    // TabFocus leaves out focus by click, so pressing a button with the mouse does not take the
    // keyboard from another field.
    button->setFocusPolicy(buttonsTakeFocus() ? Qt::TabFocus : Qt::NoFocus);
    button->setAttribute(Qt::WA_Hover);
    button->setCursor(Qt::PointingHandCursor);
    TessraAppearance::repaintOnChange(button);
}

bool isDefaultButtonKey(int key) noexcept
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QPalette prominentButtonPalette(QPalette base)
{
    const QColor accent = TessraColors::accent();
    // Active and Inactive get the same colours, so the button keeps its accent when its window
    // loses activation.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        base.setColor(group, QPalette::Button, accent);
        base.setColor(group, QPalette::ButtonText, Qt::white);
    }
    // The accent laid over the window at the disabled opacity, its text fainter still.
    const QColor window = base.color(QPalette::Active, QPalette::Window);
    // Blends each channel to an opaque colour: from a window value of 236 to an accent value of 0
    // it gives 236 - 236 × 0.45 = 129.8, rounded to 130.
    const auto mix = [&](int from, int to) { return qRound(from + (to - from) * kDisabledOpacity); };
    const QColor faded(mix(window.red(), accent.red()), mix(window.green(), accent.green()),
                       mix(window.blue(), accent.blue()));
    base.setColor(QPalette::Disabled, QPalette::Button, faded);
    QColor text(Qt::white);
    text.setAlphaF(0.7);
    base.setColor(QPalette::Disabled, QPalette::ButtonText, text);
    return base;
}

void paintFocusRing(QPainter& painter, const QPainterPath& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on the path and reaches 1 unit to either side, so the outline must
    // already be inset for the ring to stay within the button.
    painter.setPen(QPen(TessraColors::accent(), kFocusRingWidth));
    painter.drawPath(outline);
    painter.restore();
}

qreal contentOpacity(const QAbstractButton& button)
{
    return button.isDown() ? kPressedOpacity : 1.0;
}

void paintDimmingWhenDisabled(QWidget& widget, qreal disabledOpacity, const std::function<void(QPainter&)>& paint)
{
    QPainter painter(&widget);
    if (widget.isEnabled()) {
        paint(painter);
        return;
    }
    const qreal ratio = widget.devicePixelRatioF();
    // The layer is sized in device pixels to stay sharp: 100 × 30 at ratio 2 becomes 200 × 60.
    // Setting the ratio on the image lets paint use the same logical coordinates as on the widget.
    QImage layer(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting.
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is drawn.
        QPainter layerPainter(&layer);
        paint(layerPainter);
    }
    // Applied once to the finished layer. Dimming each shape separately would let them show
    // through one another: two overlapping at 0.45 would cover 1 - 0.55 × 0.55, about 0.70.
    painter.setOpacity(disabledOpacity);
    painter.drawImage(QPointF(0, 0), layer);
}

} // namespace tessra::TessraControlLook
