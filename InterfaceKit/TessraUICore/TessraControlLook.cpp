#include "InterfaceKit/TessraUICore/TessraControlLook.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"

#include <QAbstractButton>

namespace tessra::TessraControlLook {

void prepareButton(QAbstractButton* button)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_Hover);
    button->setCursor(Qt::PointingHandCursor);
    TessraAppearance::repaintOnChange(button);
}

qreal opacity(const QWidget& widget, qreal disabledOpacity)
{
    return widget.isEnabled() ? 1.0 : disabledOpacity;
}

qreal contentOpacity(const QAbstractButton& button, qreal disabledOpacity)
{
    const qreal base = opacity(button, disabledOpacity);
    return button.isDown() ? base * kPressedOpacity : base;
}

} // namespace tessra::TessraControlLook
