/*
 * Paints one symbol with no background and reads the scheme's colour afresh at each paint. The
 * opacity comes from the button's state through the shared control look.
 */
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QPainter>

namespace tessra {

TessraPlainSymbolButton::TessraPlainSymbolButton(const QString& systemName, int pixelSize, QWidget* parent)
    : QAbstractButton(parent), m_systemName(systemName), m_pixelSize(pixelSize)
{
    TessraControlLook::prepareButton(this);
    // Fixed in both directions, so a layout keeps the button at its size hint: a 12-pixel symbol
    // gets a 20 by 20 button. paintEvent then passes the whole rectangle along with the symbol's
    // own size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TessraPlainSymbolButton::sizeHint() const
{
    // A little room around the symbol makes it easier to hit.
    return {m_pixelSize + 8, m_pixelSize + 8};
}

void TessraPlainSymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(TessraControlLook::contentOpacity(*this, TessraControlLook::kDisabledOpacity));
    const QColor color = TessraColors::secondaryText(TessraAppearance::shared().scheme());
    TessraSymbols::paint(painter, rect(), m_systemName, m_pixelSize, color, devicePixelRatioF());
}

} // namespace tessra
