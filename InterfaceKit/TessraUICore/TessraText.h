#pragma once

#include "InterfaceKit/TessraUICore/TessraTextTone.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

namespace tessra {

/// A plain-text label of the kit: never renders markup, wraps long unbroken
/// runs (paths, identifiers) instead of widening its container, takes its colour
/// from the scheme, and can be held to a number of lines, shrinking its font to a
/// minimum scale before it elides the rest.
class TessraText final : public QLabel {
    Q_OBJECT

public:
    explicit TessraText(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    /// The text as given (the label shows it with invisible break points).
    [[nodiscard]] const QString& fullText() const noexcept { return m_text; }

    void setTone(TessraTextTone tone);
    /// A fixed colour (tone custom).
    void setColor(const QColor& color);
    void setTextFont(const QFont& font);
    /// 0: as many lines as needed; 1: one line, elided at the end; more: wraps,
    /// shrinks down to `minimumScale` of the font, then elides.
    void setMaximumLines(int lines);
    void setMinimumScale(qreal scale);
    void setSelectable(bool selectable);

    /// `text` with control characters and line or paragraph separators as spaces, as a
    /// one-line label shows it.
    [[nodiscard]] static QString oneLine(const QString& text);
    /// `text` with zero-width break points after path separators and inside long
    /// unbroken runs, so that line breaking finds a place in them.
    [[nodiscard]] static QString withBreakPoints(const QString& text);

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColor();
    void fitToWidth();
    [[nodiscard]] int lineCount(const QFont& font, int width) const;
    [[nodiscard]] QString elidedToLines(const QFont& font, int width) const;
    /// The room the contents margins and the margin take around the text.
    [[nodiscard]] QSize marginSize() const;
    /// The wrapped height at `width`, laid out afresh.
    [[nodiscard]] int measuredHeightForWidth(int width) const;

    /// What the last wrapped height was measured for: layouts ask for the same width
    /// many times while a window is arranged, and each answer lays the text out twice.
    struct MeasuredHeight {
        int width = -1;
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        int height = 0;

        [[nodiscard]] bool operator==(const MeasuredHeight&) const = default;
    };
    [[nodiscard]] MeasuredHeight measurementKey(int width) const;

    QString m_text;
    QString m_broken;
    QFont m_font;
    TessraTextTone m_tone = TessraTextTone::primary;
    QColor m_color;
    int m_maximumLines = 0;
    qreal m_minimumScale = 1;
    int m_neededHeight = -1;
    mutable MeasuredHeight m_measuredHeight;
};

} // namespace tessra
