/*
 * Keeps the whole text in m_text and gives the base QLabel only a version cut to the current
 * width, so a new text, width or font each leads back to elide().
 */
#include "Tessra/Pages/Manager/MiddleElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace tessra {

MiddleElidedLabel::MiddleElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The ignored width policy lets a layout make the label narrower than its text. sizeHint()
    // still measures the full text, so the hint does not shrink with the cut one.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void MiddleElidedLabel::setFullText(const QString& text)
{
    m_text = text;
    // Escaped inside a paragraph, so the tooltip shows the text as it is, markup included.
    setToolTip(text.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()));
    elide();
}

QSize MiddleElidedLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

QSize MiddleElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

void MiddleElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void MiddleElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void MiddleElidedLabel::elide()
{
    QLabel::setText(QFontMetrics(font()).elidedText(m_text, Qt::ElideMiddle, width()));
}

} // namespace tessra
