/*
 * Replaces the scroll bar's metrics, geometry and drawing, and passes everything else on to the
 * proxied style. thumbSpan is the one source of the thumb's place: subControlRect derives the
 * parts from it, and drawComplexControl asks subControlRect where to paint. polish prepares each
 * scroll bar for hover and scheme repaints.
 */
#include "InterfaceKit/TessraUICore/TessraStyle.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>

namespace tessra {
namespace {

/// Opacity of the thumb's colour (the scheme's primary text): at rest, with the
/// pointer over the bar, and while it is dragged.
constexpr qreal kThumbOpacity = 0.22;
constexpr qreal kThumbHoverOpacity = 0.34;
constexpr qreal kThumbPressedOpacity = 0.46;

constexpr const char* kFollowsSchemeProperty = "tessraScrollBarFollowsScheme";

/// Where the thumb lies along the bar: its start and its length, in pixels from the
/// bar's start (the same rule as Qt's common style, without the arrow buttons).
struct ThumbSpan {
    int start = 0;
    int length = 0;
};

// The thumb's length is to the bar as one page is to the whole content. On a 200-pixel bar with
// values 0 to 300 and a page of 100, it is 100 * 200 / 400 = 50; at position 150 the start is half
// of the remaining 150, so 75. With nothing to scroll, the thumb fills the bar.
ThumbSpan thumbSpan(const QStyleOptionSlider& bar, int minimumLength)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int available = horizontal ? bar.rect.width() : bar.rect.height();
    int length = available;
    if (bar.maximum != bar.minimum) {
        // Computed in 64 bits, since the difference of two ints, or the page multiplied by the
        // bar's length, can overflow an int.
        const qint64 range = qint64(bar.maximum) - bar.minimum;
        length = int(qint64(bar.pageStep) * available / (range + bar.pageStep));
        if (length < minimumLength || range > INT_MAX / 2)
            length = minimumLength;
        // A bar shorter than the minimum length would otherwise get a thumb longer than itself and
        // a negative span to travel.
        length = std::min(length, available);
    }
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      available - length, bar.upsideDown);
    return {start, length};
}

/// `span` laid along the bar's rectangle.
QRect alongBar(const QStyleOptionSlider& bar, int start, int length)
{
    // visualRect mirrors the part for right-to-left layouts; a vertical bar needs no mirroring.
    if (bar.orientation == Qt::Horizontal)
        return QStyle::visualRect(bar.direction, bar.rect, QRect(bar.rect.x() + start, bar.rect.y(), length, bar.rect.height()));
    return {bar.rect.x(), bar.rect.y() + start, bar.rect.width(), length};
}

qreal thumbOpacity(const QStyleOptionSlider& bar)
{
    const bool onThumb = (bar.activeSubControls & QStyle::SC_ScrollBarSlider) != 0;
    // Sunken alone is not enough: while the track is pressed, the thumb does not take the pressed
    // opacity.
    if (onThumb && (bar.state & QStyle::State_Sunken))
        return kThumbPressedOpacity;
    if (bar.state & QStyle::State_MouseOver)
        return kThumbHoverOpacity;
    return kThumbOpacity;
}

} // namespace

TessraStyle::TessraStyle() = default;

void TessraStyle::install()
{
    // Calling install again keeps the style already in place.
    if (qobject_cast<TessraStyle*>(QApplication::style()) != nullptr)
        return;
    // The application takes the style over.
    QApplication::setStyle(new TessraStyle);
}

int TessraStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return kMinimumThumbLength;
    // Zero for both puts the bar right beside the view's content, with neither a gap nor an
    // overlap.
    case PM_ScrollView_ScrollBarSpacing:
    case PM_ScrollView_ScrollBarOverlap:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect TessraStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                  const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr)
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    // Goes through proxy() so that a style wrapped around this one can still change the minimum
    // length.
    const ThumbSpan thumb = thumbSpan(*bar, proxy()->pixelMetric(PM_ScrollBarSliderMin, bar, widget));
    const int available = bar->orientation == Qt::Horizontal ? bar->rect.width() : bar->rect.height();
    switch (subControl) {
    case SC_ScrollBarGroove:
        return bar->rect;
    case SC_ScrollBarSlider:
        return alongBar(*bar, thumb.start, thumb.length);
    case SC_ScrollBarSubPage:
        // The two page areas and the thumb cover the bar without gaps: in the example at thumbSpan
        // they are 0 to 75, 75 to 125 and 125 to 200.
        return alongBar(*bar, 0, thumb.start);
    case SC_ScrollBarAddPage:
        return alongBar(*bar, thumb.start + thumb.length, available - thumb.start - thumb.length);
    default:
        // No arrow buttons, no first or last buttons.
        return {};
    }
}

void TessraStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The track stays clear: the page shows through it.
    if (bar->maximum == bar->minimum)
        return;
    // The inset affects only the drawing; subControlRect still reports the full thumb, so the area
    // that can be grabbed is larger than what is seen.
    const QRectF thumb = QRectF(proxy()->subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget))
                             .adjusted(kThumbInset, kThumbInset, -kThumbInset, -kThumbInset);
    // On a very small bar the inset can use up the whole thumb.
    if (thumb.isEmpty())
        return;
    const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
    const QColor colour = TessraColors::withOpacity(TessraColors::primaryText(TessraAppearance::shared().scheme()),
                                                    thumbOpacity(*bar));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawRoundedRect(thumb, radius, radius);
    painter->restore();
}

void TessraStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    auto* bar = qobject_cast<QScrollBar*>(widget);
    if (bar == nullptr)
        return;
    // Hover brightens the thumb; a scheme change repaints it.
    bar->setAttribute(Qt::WA_Hover);
    // Qt can polish the same widget more than once; the property makes sure the repaint is hooked
    // up a single time.
    if (!bar->property(kFollowsSchemeProperty).toBool()) {
        bar->setProperty(kFollowsSchemeProperty, true);
        TessraAppearance::repaintOnChange(bar);
    }
}

} // namespace tessra
