/*
 * Builds the visible toast as one row on a tinted glass panel: symbol, wrapping text and close
 * button. The close button only calls the callback it was given; removing the view is up to its
 * owner. The width is computed here from the same constants that lay out the row, and the height
 * follows from that width, so changes to the row must be matched in the width calculation.
 */
#include "InterfaceKit/TessraUI/TessraToastView.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tessra {
namespace {

constexpr int kSymbolSize = 16;
constexpr int kCloseSymbolSize = 10;
constexpr int kHorizontalPadding = 14;
constexpr int kVerticalPadding = 10;
constexpr int kSpacing = 10;
constexpr int kMinimumGap = 12;

} // namespace

TessraToastView::TessraToastView(const TessraToast& toast, std::function<void()> onDismiss, QWidget* parent)
    : TessraGlassPanel(12, TessraToast::color(toast.style, TessraAppearance::shared().scheme()), false, parent),
      m_toast(toast)
{
    setObjectName(QStringLiteral("toast"));
    setMaximumWidth(kMaximumWidth);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    row->setSpacing(kSpacing);
    body()->addLayout(row);

    const TessraToast::Style style = toast.style;
    // The symbol receives a function instead of a fixed colour, so its colour can be worked out
    // for whichever scheme is passed in.
    m_symbol = new TessraSymbolView(TessraToast::symbolName(style), kSymbolSize,
                                    [style](TessraColorScheme scheme) { return TessraToast::color(style, scheme); }, this);
    m_symbol->setObjectName(QStringLiteral("toastSymbol"));
    row->addWidget(m_symbol, 0, Qt::AlignTop);

    m_text = new TessraText(toast.text, this);
    m_text->setObjectName(QStringLiteral("toastText"));
    m_text->setTextFont(TessraFonts::callout());
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_text, 1);
    // Adds 2 to the row's own spacing of 10, which makes the gap of 12 before the close button
    // that preferredWidth counts.
    row->addSpacing(kMinimumGap - kSpacing);

    auto* close = new TessraPlainSymbolButton(QStringLiteral("xmark"), kCloseSymbolSize, this);
    close->setObjectName(QStringLiteral("toastClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, [onDismiss = std::move(onDismiss)] {
        // An empty std::function throws when called, so a view made without a callback must skip
        // the call.
        if (onDismiss)
            onDismiss();
    });
    row->addWidget(close, 0, Qt::AlignTop);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    // An alpha of 41 out of 255 is about 16 percent black.
    shadow->setColor(QColor(0, 0, 0, 41));
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 5);
    setGraphicsEffect(shadow);

    connect(&TessraAppearance::shared(), &TessraAppearance::schemeChanged, this, &TessraToastView::applyScheme);
}

void TessraToastView::applyScheme()
{
    // Only the panel's tint is set here, since it was fixed from the scheme current at
    // construction.
    setTint(TessraToast::color(m_toast.style, TessraAppearance::shared().scheme()));
}

int TessraToastView::preferredWidth(int available) const
{
    // The label's own one-line width: a width a few pixels short wraps the last word onto
    // a second line that the toast's height then counts, drawn empty.
    const int textWidth = std::max(QFontMetrics(m_text->font()).horizontalAdvance(m_toast.text) + 2,
                                   m_text->sizeHint().width());
    const int closeWidth = 18;
    // With a text width of 100 this is 28 + 16 + 10 + 100 + 12 + 18 = 184. A text width of 400
    // would need 484 and is held to 420, or to the available width if that is smaller, and the
    // text then wraps.
    const int natural = 2 * kHorizontalPadding + kSymbolSize + kSpacing + textWidth + kMinimumGap + closeWidth;
    return std::max(0, std::min({natural, kMaximumWidth, available}));
}

QSize TessraToastView::sizeHint() const
{
    // Height depends on width here, so the width has to be settled first.
    const int width = preferredWidth(kMaximumWidth);
    return {width, heightForWidth(width)};
}

} // namespace tessra
