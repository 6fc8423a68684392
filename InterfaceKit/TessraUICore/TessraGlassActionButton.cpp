/*
 * Lays out and paints a symbol followed by a title as one centred group, on a glass capsule or
 * bare. The size hint and the paint handler work out the content width separately from the same
 * constants and font, so a change to one has to be made in the other. Hover, hit testing, keys and
 * the focus ring come from the base control.
 */
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessra {
namespace {

constexpr int kFontSize = 11;
constexpr int kSymbolSize = 13;
constexpr int kSpacing = 5;
constexpr int kHorizontalPadding = 10;

} // namespace

TessraGlassActionButton::TessraGlassActionButton(const QString& title, const QString& systemImage,
                                                 std::optional<QColor> tint, bool surface, QWidget* parent)
    : TessraGlassControl(parent), m_systemImage(systemImage), m_tint(std::move(tint)), m_surface(surface)
{
    setText(title);
    setFont(TessraFonts::system(kFontSize, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TessraGlassActionButton::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // A title 60 wide gives 2 * 10 + 13 + 5 + 60 = 98, by 28 high.
    return {2 * kHorizontalPadding + kSymbolSize + kSpacing + textWidth, kHeight};
}

void TessraGlassActionButton::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    TessraControlLook::paintDimmingWhenDisabled(*this, TessraControlLook::kDisabledOpacity, [&](QPainter& painter) {
        if (m_surface)
            TessraGlassSurface::paintPanel(painter, rect(), TessraGlassShape::capsule(), m_tint, scheme, hoverLevel());
        // Set after the glass, so this opacity applies to the symbol and the title but not to the
        // capsule.
        painter.setOpacity(TessraControlLook::contentOpacity(*this));
        const QColor color = m_tint.value_or(TessraColors::primaryText(scheme));
        const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
        const int contentWidth = kSymbolSize + kSpacing + textWidth;
        // At the hinted width of 98 the content is 78 wide and starts at 10, which is the
        // horizontal padding.
        const qreal left = (width() - contentWidth) / 2.0;
        TessraSymbols::paint(painter, QRectF(left, 0, kSymbolSize, height()), m_systemImage, kSymbolSize, color,
                             devicePixelRatioF());
        painter.setPen(color);
        painter.setFont(font());
        // drawText clips to its rectangle, so the box is one pixel wider than the measured
        // advance.
        painter.drawText(QRectF(left + kSymbolSize + kSpacing, 0, textWidth + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    });
}

} // namespace tessra
