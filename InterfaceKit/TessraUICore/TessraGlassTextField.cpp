/*
 * Draws the capsule behind the text itself and leaves the text, cursor and selection to QLineEdit,
 * which paints over it on a transparent base. Pointer events drive the hover fade, whose level
 * paintEvent reads; focus events only ask for a repaint. Colours are set again whenever the
 * appearance reports a new scheme.
 */
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraHoverFade.h"
#include "InterfaceKit/TessraUICore/TessraMotion.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessra {
namespace {

constexpr int kHorizontalPadding = 12;
constexpr int kVerticalPadding = 8;

} // namespace

TessraGlassTextField::TessraGlassTextField(const QString& placeholder, QWidget* parent)
    : QLineEdit(parent), m_hover(new TessraHoverFade(this, TessraMotion::kHover))
{
    setPlaceholderText(placeholder);
    setFont(TessraFonts::system(TessraFonts::kBody));
    setFrame(false);
    // Keeps the text clear of the capsule's round ends; both size hints add the same padding, so
    // the two must change together.
    setTextMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAttribute(Qt::WA_Hover);
    applyColors();
    connect(&TessraAppearance::shared(), &TessraAppearance::schemeChanged, this, &TessraGlassTextField::applyColors);
}

void TessraGlassTextField::applyColors()
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    QPalette colors = palette();
    // An opaque base would let QLineEdit paint over the capsule drawn just before it.
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, TessraColors::primaryText(scheme));
    colors.setColor(QPalette::PlaceholderText, TessraColors::tertiaryText(scheme));
    colors.setColor(QPalette::Highlight, TessraColors::withOpacity(TessraColors::accent(), 0.35));
    colors.setColor(QPalette::HighlightedText, TessraColors::primaryText(scheme));
    setPalette(colors);
    update();
}

QSize TessraGlassTextField::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Room for 16 average characters: with a character width of 7 and a line height of 16, the
    // hint is 136 by 32.
    return {16 * metrics.averageCharWidth() + 2 * kHorizontalPadding, metrics.height() + 2 * kVerticalPadding};
}

QSize TessraGlassTextField::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {4 * metrics.averageCharWidth() + 2 * kHorizontalPadding, metrics.height() + 2 * kVerticalPadding};
}

void TessraGlassTextField::paintEvent(QPaintEvent* event)
{
    {
        const TessraColorScheme scheme = TessraAppearance::shared().scheme();
        const TessraGlassShape capsule = TessraGlassShape::capsule();
        // This painter must end with the inner scope, because QLineEdit::paintEvent opens its own
        // and a widget can have only one active painter at a time.
        QPainter painter(this);
        TessraGlassSurface::paintPanel(painter, rect(), capsule, std::nullopt, scheme, m_hover->level());
        if (hasFocus())
            TessraGlassSurface::strokeInside(painter, rect(), capsule, TessraColors::withOpacity(TessraColors::accent(), 0.7), 1);
    }
    QLineEdit::paintEvent(event);
}

void TessraGlassTextField::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    // A disabled field gets no hover wash when the pointer enters.
    m_hover->setHovering(isEnabled());
}

void TessraGlassTextField::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    m_hover->setHovering(false);
}

void TessraGlassTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The focus line depends on hasFocus() at paint time, so gaining or losing focus needs a
    // repaint of the field.
    update();
}

void TessraGlassTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

} // namespace tessra
