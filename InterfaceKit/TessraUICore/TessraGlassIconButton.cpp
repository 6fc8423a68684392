/*
 * Paints a square symbol button in layers: the hover fill, then the glass, then the symbol on top.
 * The checked state is read during painting and decides the colour of both glass and symbol. The
 * side given at construction fixes the widget's size and, through it, the symbol's.
 */
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QPainter>

#include <optional>

namespace tessra {

TessraGlassIconButton::TessraGlassIconButton(const QString& icon, const QString& help, int size, QWidget* parent)
    : TessraGlassControl(parent), m_icon(icon), m_size(size)
{
    // Tooltips render anything that looks like markup; the help text is shown as given.
    setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(help.toHtmlEscaped()));
    // Takes the plain text rather than the escaped tooltip, so that a screen reader does not
    // announce markup.
    setAccessibleName(help);
    setFixedSize(size, size);
}

void TessraGlassIconButton::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const TessraGlassShape capsule = TessraGlassShape::capsule();
    TessraControlLook::paintDimmingWhenDisabled(*this, TessraControlLook::kDisabledIconOpacity, [&](QPainter& painter) {
        // The hover fill shows at once, without the glass's fade.
        if (isHovering())
            TessraGlassSurface::fill(painter, rect(), capsule,
                                     scheme == TessraColorScheme::dark ? TessraColors::withOpacity(Qt::white, 0.12)
                                                                       : TessraColors::withOpacity(Qt::black, 0.05));
        const bool on = isCheckable() && isChecked();
        const std::optional<QColor> tint = on ? std::optional<QColor>(TessraColors::accent()) : std::nullopt;
        // The hover level is 0 because the fill above already shows hover; passing the real level
        // would add the fading wash on top of it.
        TessraGlassSurface::paintPanel(painter, rect(), capsule, tint, scheme, 0);
        painter.setOpacity(TessraControlLook::contentOpacity(*this));
        // A button with a side of 32 gives 0.44 * 32 = 14.08, which is rounded to a 14-pixel
        // symbol.
        TessraSymbols::paint(painter, rect(), m_icon, qRound(symbolSize()),
                             on ? TessraColors::accent() : TessraColors::primaryText(scheme), devicePixelRatioF());
    });
}

} // namespace tessra
