/*
 * Draws the title as accent-coloured text, underlined while hovered, and sizes the button to that
 * text. Painting runs inside the shared dimming helper, which supplies the painter used here.
 */
#include "InterfaceKit/TessraUICore/TessraLinkButton.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessra {

TessraLinkButton::TessraLinkButton(const QString& title, QWidget* parent) : TessraGlassControl(parent)
{
    setText(title);
    setFont(TessraFonts::system(TessraFonts::kBody));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TessraLinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The 2 extra pixels leave the text a little slack beyond its measured advance.
    return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
}

void TessraLinkButton::paintEvent(QPaintEvent*)
{
    TessraControlLook::paintDimmingWhenDisabled(*this, TessraControlLook::kDisabledOpacity, [&](QPainter& painter) {
        painter.setOpacity(TessraControlLook::contentOpacity(*this));
        QFont font = this->font();
        // Only this local copy is underlined, so the widget's own font, which sizeHint measures,
        // stays as it was.
        font.setUnderline(isHovering());
        painter.setFont(font);
        painter.setPen(TessraColors::accent());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    });
}

} // namespace tessra
