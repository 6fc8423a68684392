/*
 * Sizes and paints a title centred on a glass capsule. The size hint adds padding to the font's
 * metrics on both axes, and the Fixed policy keeps layouts at that size. Only the tint is stored;
 * the scheme and the hover level are read at each paint.
 */
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessra {
namespace {

constexpr int kFontSize = 12;
constexpr int kHorizontalPadding = 12;
constexpr int kVerticalPadding = 6;

} // namespace

TessraGlassButton::TessraGlassButton(const QString& title, std::optional<QColor> tint,
                                     std::optional<QKeySequence> shortcut, QWidget* parent)
    : TessraGlassControl(parent), m_tint(std::move(tint))
{
    setText(title);
    setFont(TessraFonts::system(kFontSize, QFont::Medium));
    // This has to follow setText, because QAbstractButton::setText replaces the shortcut with the
    // mnemonic found in the text and would discard one set earlier.
    if (shortcut)
        setShortcut(*shortcut);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TessraGlassButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Text 40 wide in a font 15 high gives 40 + 24 = 64 by 15 + 12 = 27.
    return {metrics.horizontalAdvance(text()) + 2 * kHorizontalPadding, metrics.height() + 2 * kVerticalPadding};
}

void TessraGlassButton::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    TessraControlLook::paintDimmingWhenDisabled(*this, TessraControlLook::kDisabledOpacity, [&](QPainter& painter) {
        TessraGlassSurface::paintPanel(painter, rect(), TessraGlassShape::capsule(), m_tint, scheme, hoverLevel());
        painter.setOpacity(TessraControlLook::contentOpacity(*this));
        // Without a tint the title takes the scheme's primary text colour, while the glass above
        // is handed the empty optional as it is.
        painter.setPen(m_tint.value_or(TessraColors::primaryText(scheme)));
        painter.setFont(font());
        painter.drawText(rect().adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0), Qt::AlignCenter | Qt::TextSingleLine,
                         text());
    });
}

} // namespace tessra
