/*
 * Paints one segment and reports the pointer to its owner, which decides what is selected and
 * highlighted. Two fades, separate from the base control's hover, follow those two flags. The
 * setters change a flag, drive its fade and request a repaint; the paint handler then combines the
 * flags with the fade levels. Entering the segment does not highlight it by itself: it emits a
 * signal, and the highlight comes only when setHighlighted is called.
 */
#include "InterfaceKit/TessraUICore/TessraGlassSegment.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraHoverFade.h"
#include "InterfaceKit/TessraUICore/TessraMotion.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessra {
namespace {

constexpr int kTitleSize = 13;
constexpr int kSymbolSize = 10;
constexpr int kSpacing = 4;
constexpr int kHorizontalPadding = 13;

} // namespace

TessraGlassSegment::TessraGlassSegment(const QString& title, std::optional<QString> systemImage, QWidget* parent)
    : TessraGlassControl(parent), m_systemImage(std::move(systemImage)),
      m_selection(new TessraHoverFade(this, TessraMotion::kHover)),
      m_highlight(new TessraHoverFade(this, TessraMotion::kSegmentHover))
{
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TessraGlassSegment::setSelected(bool selected)
{
    // The owning control sets every segment on each refresh, so this return spares the unchanged
    // ones the fade call and the repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The fade serves here as a general on/off animation: its hovering state stands for being
    // selected, whatever the pointer does.
    m_selection->setHovering(selected);
    updateGeometry();
    update();
}

void TessraGlassSegment::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    m_highlight->setHovering(highlighted);
    updateGeometry();
    update();
}

QFont TessraGlassSegment::titleFont() const
{
    return TessraFonts::system(kTitleSize, isEmphasised() ? QFont::DemiBold : QFont::Normal);
}

QSize TessraGlassSegment::sizeHint() const
{
    // Sized for the semibold title, so that the row does not shift on hover or selection.
    const int titleWidth = QFontMetrics(TessraFonts::system(kTitleSize, QFont::DemiBold)).horizontalAdvance(text());
    const int symbolWidth = m_systemImage ? kSymbolSize + kSpacing : 0;
    // A title 50 wide with a symbol gives 26 + 14 + 50 = 90, and without one 76.
    return {2 * kHorizontalPadding + symbolWidth + titleWidth, kHeight};
}

void TessraGlassSegment::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const TessraGlassShape capsule = TessraGlassShape::capsule();
    const QColor accent = TessraColors::accent();
    TessraControlLook::paintDimmingWhenDisabled(*this, TessraControlLook::kDisabledOpacity, [&](QPainter& painter) {
        // Selection drops the faint capsule at once, so it never lies under the accent one. At a
        // highlight level of 0.5 its opacity is 0.06.
        if (!m_selected)
            TessraGlassSurface::fill(painter, rect(), capsule,
                                     TessraColors::withOpacity(accent, 0.12 * m_highlight->level()));
        // Depends on the fade and not on the flag, so a segment that was just deselected can still
        // show its accent capsule while the level falls.
        TessraGlassSurface::fill(painter, rect(), capsule, TessraColors::withOpacity(accent, m_selection->level()));

        // Selected wins over highlighted. The text colour switches with the flags at once, unlike
        // the capsules behind it.
        const QColor color = m_selected      ? QColor(Qt::white)
                             : m_highlighted ? TessraColors::primaryText(scheme)
                                             : TessraColors::secondaryText(scheme);
        const QFont font = titleFont();
        const int titleWidth = QFontMetrics(font).horizontalAdvance(text());
        const int symbolWidth = m_systemImage ? kSymbolSize + kSpacing : 0;
        // At the hinted width of 90, a semibold title 50 wide starts the content at 13. If the
        // same title is 46 wide in the normal weight, it starts at 15, so the content stays
        // centred.
        qreal left = (width() - symbolWidth - titleWidth) / 2.0;
        painter.setOpacity(TessraControlLook::contentOpacity(*this));
        if (m_systemImage) {
            TessraSymbols::paint(painter, QRectF(left, 0, kSymbolSize, height()), *m_systemImage, kSymbolSize, color,
                                 devicePixelRatioF());
            left += symbolWidth;
        }
        painter.setPen(color);
        painter.setFont(font);
        painter.drawText(QRectF(left, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         text());
    });
}

void TessraGlassSegment::enterEvent(QEnterEvent* event)
{
    TessraGlassControl::enterEvent(event);
    // Emitted after the base has updated its own hover, so a receiver finds that state current.
    emit pointerEntered();
}

void TessraGlassSegment::leaveEvent(QEvent* event)
{
    TessraGlassControl::leaveEvent(event);
    emit pointerLeft();
}

} // namespace tessra
