/*
 * Sizes, lays out and paints a button that leads with either a play symbol or a spinner. The
 * running flag picks the lead and the title, and contentWidth() adds both up. The size hint, the
 * spinner's place and the painted title start from that width, so a change to the lead or the
 * spacing belongs there.
 */
#include "Tessra/Pages/Tool/UISchemaRunButton.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "TessraCore/Foundation/L10n.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessra {
namespace {

constexpr int kHeight = 26;
constexpr int kSymbolSize = 9;
constexpr int kSpinnerSize = 12;
constexpr int kSpacing = 6;
constexpr int kHorizontalPadding = 12;

} // namespace

UISchemaRunButton::UISchemaRunButton(bool danger, QWidget* parent)
    : TessraGlassControl(parent), m_danger(danger), m_spinner(new TessraProgressSpinner(kSpinnerSize, this))
{
    setText(QString::fromStdString(L10n::string("schema.command.run")));
    setFont(TessraFonts::system(12, QFont::Medium));
    // With a fixed policy a layout keeps to the size hint, so a change of title needs
    // updateGeometry() to take effect.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spinner->hide();
}

void UISchemaRunButton::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    setText(QString::fromStdString(L10n::string(running ? "schema.command.running" : "schema.command.run")));
    m_spinner->setVisible(running);
    updateGeometry();
    // Qt sends no resize event when the size stays the same, for instance when both titles fit the
    // minimum width, yet the spinner's place also depends on the title. The null event is fine
    // because the handler ignores its argument.
    resizeEvent(nullptr);
    update();
}

int UISchemaRunButton::contentWidth() const
{
    const int lead = m_running ? kSpinnerSize : kSymbolSize;
    return lead + kSpacing + QFontMetrics(font()).horizontalAdvance(text());
}

QSize UISchemaRunButton::sizeHint() const
{
    // A title 30 wide gives 9 + 6 + 30 = 45 when idle, 69 with padding, and is raised to 72.
    return {std::max(kMinimumWidth, contentWidth() + 2 * kHorizontalPadding), kHeight};
}

QColor UISchemaRunButton::fill() const
{
    return m_danger ? TessraColors::red(TessraAppearance::shared().scheme()) : TessraColors::accent();
}

void UISchemaRunButton::resizeEvent(QResizeEvent*)
{
    const int left = (width() - contentWidth()) / 2;
    m_spinner->setGeometry(left, (height() - kSpinnerSize) / 2, kSpinnerSize, kSpinnerSize);
}

void UISchemaRunButton::paintEvent(QPaintEvent*)
{
    TessraControlLook::paintDimmingWhenDisabled(*this, TessraControlLook::kDisabledOpacity, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), 7, 7);
        QColor color = fill();
        if (isHovering())
            color = color.lighter(108);
        painter.fillPath(outline, color);
        painter.setOpacity(TessraControlLook::contentOpacity(*this));
        const qreal left = (width() - contentWidth()) / 2.0;
        // The spinner is a child widget that draws itself, so a running button only leaves room
        // for it.
        if (!m_running)
            TessraSymbols::paint(painter, QRectF(left, 0, kSymbolSize, height()), QStringLiteral("play.fill"),
                                 kSymbolSize, Qt::white, devicePixelRatioF());
        const int lead = m_running ? kSpinnerSize : kSymbolSize;
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(QRectF(left + lead + kSpacing, 0, width() - left - lead - kSpacing, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    });
}

} // namespace tessra
