#include "InterfaceKit/TessraUICore/TessraControlLook.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>

namespace tessra::TessraControlLook {

void prepareButton(QAbstractButton* button)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_Hover);
    button->setCursor(Qt::PointingHandCursor);
    TessraAppearance::repaintOnChange(button);
}

bool isActivationKey(int key) noexcept
{
    return key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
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
    QImage layer(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        paint(layerPainter);
    }
    painter.setOpacity(disabledOpacity);
    painter.drawImage(QPointF(0, 0), layer);
}

} // namespace tessra::TessraControlLook
