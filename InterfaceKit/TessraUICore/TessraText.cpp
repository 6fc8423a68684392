#include "InterfaceKit/TessraUICore/TessraText.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>
#include <utility>

namespace tessra {
namespace {

constexpr QChar kZeroWidthSpace(0x200B);
/// A run of this many characters without a break opportunity gets one.
constexpr int kLongestUnbrokenRun = 18;

bool breaksAfter(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.') || c == QLatin1Char('_') ||
           c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char('=') || c == QLatin1Char('&') ||
           c == QLatin1Char('?') || c == QLatin1Char(',');
}

/// `text` as a text layout must see it to break where the label does: a text layout
/// breaks lines only at line separators, the label's document at every line feed.
QString withLineSeparators(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

void startWrappingLayout(QTextLayout& layout)
{
    QTextOption option;
    // As the label's own text document wraps: at spaces and at the inserted break points.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
}

} // namespace

TessraText::TessraText(const QString& text, QWidget* parent) : QLabel(parent), m_font(TessraFonts::system(TessraFonts::kBody))
{
    setTextFormat(Qt::PlainText);
    // The tone's colour is set on WindowText; inside a button the label would otherwise
    // take the button's ButtonText role and ignore its tone.
    setForegroundRole(QPalette::WindowText);
    setWordWrap(true);
    setFont(m_font);
    TessraAppearance::repaintOnChange(this);
    connect(&TessraAppearance::shared(), &TessraAppearance::schemeChanged, this, &TessraText::applyColor);
    applyColor();
    setText(text);
}

QString TessraText::withBreakPoints(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int run = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = graphemes.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QStringView cluster = QStringView(text).mid(start, end - start);
        result.append(cluster);
        const QChar first = cluster.front();
        // "2.1.0" or "994.7" stays whole unless the run itself is too long.
        const bool insideNumber = start > 0 && text.at(start - 1).isDigit() && end < text.size() && text.at(end).isDigit();
        if (first.isSpace() || first.script() == QChar::Script_Han) {
            run = 0;
        } else if ((breaksAfter(first) && !insideNumber) || ++run >= kLongestUnbrokenRun) {
            if (end < text.size())
                result.append(kZeroWidthSpace);
            run = 0;
        }
        start = end;
    }
    return result;
}

void TessraText::setText(const QString& text)
{
    m_text = text;
    m_broken = withBreakPoints(text);
    fitToWidth();
    updateGeometry();
}

void TessraText::setTone(TessraTextTone tone)
{
    m_tone = tone;
    applyColor();
}

void TessraText::setColor(const QColor& color)
{
    m_tone = TessraTextTone::custom;
    m_color = color;
    applyColor();
}

void TessraText::setTextFont(const QFont& font)
{
    m_font = font;
    setFont(font);
    fitToWidth();
    updateGeometry();
}

void TessraText::setMaximumLines(int lines)
{
    m_maximumLines = std::max(0, lines);
    setWordWrap(m_maximumLines != 1);
    fitToWidth();
    updateGeometry();
}

void TessraText::setMinimumScale(qreal scale)
{
    m_minimumScale = std::clamp<qreal>(scale, 0.1, 1);
    fitToWidth();
}

void TessraText::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
    if (selectable)
        setCursor(Qt::IBeamCursor);
}

void TessraText::applyColor()
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    QColor color;
    switch (m_tone) {
    case TessraTextTone::primary: color = TessraColors::primaryText(scheme); break;
    case TessraTextTone::secondary: color = TessraColors::secondaryText(scheme); break;
    case TessraTextTone::tertiary: color = TessraColors::tertiaryText(scheme); break;
    case TessraTextTone::custom: color = m_color; break;
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

int TessraText::lineCount(const QFont& font, int width) const
{
    QTextLayout layout(withLineSeparators(m_broken), font);
    startWrappingLayout(layout);
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

QString TessraText::elidedToLines(const QFont& font, int width) const
{
    const QString laidOut = withLineSeparators(m_broken);
    QTextLayout layout(laidOut, font);
    startWrappingLayout(layout);
    QString kept;
    for (int index = 0; index < m_maximumLines; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString piece = laidOut.mid(line.textStart(), line.textLength());
        if (index + 1 < m_maximumLines) {
            kept += piece;
            continue;
        }
        QString rest = laidOut.mid(line.textStart());
        // More lines follow a line break: the last line shown ends with the ellipsis.
        if (const qsizetype separator = rest.indexOf(QChar::LineSeparator); separator >= 0)
            rest = rest.left(separator) + QChar(0x2026);
        kept += QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
    }
    layout.endLayout();
    return kept;
}

QString TessraText::oneLine(const QString& text)
{
    // Controls and line or paragraph separators would stack lines in a one-line label.
    QString folded = text;
    for (QChar& character : folded) {
        const char16_t unit = character.unicode();
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029)
            character = QLatin1Char(' ');
    }
    return folded;
}

void TessraText::fitToWidth()
{
    const int width = contentsRect().width();
    if (m_maximumLines == 0 || width <= 0) {
        QLabel::setText(m_broken);
        return;
    }
    if (m_maximumLines == 1) {
        setFont(m_font);
        QLabel::setText(QFontMetrics(m_font).elidedText(oneLine(m_text), Qt::ElideRight, width));
        return;
    }
    const qreal base = m_font.pixelSize() > 0 ? m_font.pixelSize() : QFontInfo(m_font).pixelSize();
    QFont font = m_font;
    for (qreal size = base; size >= base * m_minimumScale - 0.01; size -= 0.5) {
        font.setPixelSize(qRound(size));
        if (lineCount(font, width) <= m_maximumLines) {
            setFont(font);
            QLabel::setText(m_broken);
            return;
        }
    }
    font.setPixelSize(qRound(base * m_minimumScale));
    setFont(font);
    QLabel::setText(elidedToLines(font, width));
}

TessraText::MeasuredHeight TessraText::measurementKey(int width) const
{
    return {.width = width, .text = QLabel::text(), .font = font(), .margins = contentsMargins(), .margin = margin(),
            .indent = indent(), .alignment = alignment(), .format = textFormat(), .height = 0};
}

int TessraText::heightForWidth(int width) const
{
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    MeasuredHeight key = measurementKey(width);
    key.height = m_measuredHeight.height;
    if (key == m_measuredHeight)
        return m_measuredHeight.height;
    key.height = measuredHeightForWidth(width);
    m_measuredHeight = std::move(key);
    return m_measuredHeight.height;
}

int TessraText::measuredHeightForWidth(int width) const
{
    // Qt's own estimate treats a path with break points as one word and comes out
    // a line short of what the label draws; lay the text out as it is drawn.
    const QMargins margins = contentsMargins();
    const int textWidth = std::max(1, width - margins.left() - margins.right() - 2 * margin());
    QTextLayout layout(withLineSeparators(QLabel::text()), font());
    startWrappingLayout(layout);
    qreal height = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth);
        height += line.height();
    }
    layout.endLayout();
    const int measured = int(std::ceil(height)) + margins.top() + margins.bottom() + 2 * margin();
    // Lines of glyphs from a fallback font (Chinese in a fixed-pitch font) stand taller
    // in the label's document than in the bare layout: never less than the label needs.
    return std::max(measured, QLabel::heightForWidth(width));
}

QSize TessraText::marginSize() const
{
    // A single line is measured by hand: its margins count as they do for Qt's own hints.
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right() + 2 * margin(), margins.top() + margins.bottom() + 2 * margin()};
}

QSize TessraText::sizeHint() const
{
    if (m_maximumLines != 1) {
        const QSize hint = QLabel::sizeHint();
        return {hint.width(), heightForWidth(hint.width())};
    }
    const QFontMetrics metrics(m_font);
    return QSize(metrics.horizontalAdvance(m_text) + 1, metrics.height()) + marginSize();
}

QSize TessraText::minimumSizeHint() const
{
    if (m_maximumLines == 1)
        return QSize(0, QFontMetrics(m_font).height()) + marginSize();
    QSize minimum = QLabel::minimumSizeHint();
    // Layouts size a wrapping label by its hints; the height it needs at its
    // present width keeps it from being cut off.
    if (wordWrap() && width() > 0)
        minimum.setHeight(std::max(minimum.height(), heightForWidth(width())));
    return minimum;
}

void TessraText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_maximumLines > 0)
        fitToWidth();
    if (wordWrap() && event->size().width() != event->oldSize().width()) {
        const int needed = heightForWidth(width());
        if (needed != m_neededHeight) {
            m_neededHeight = needed;
            updateGeometry();
        }
    }
}

} // namespace tessra
