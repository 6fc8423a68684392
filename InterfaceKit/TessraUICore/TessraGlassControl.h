#pragma once

#include <QAbstractButton>
#include <QPainterPath>

namespace tessra {

class TessraHoverFade;

/// The base of the kit's custom-painted buttons: it takes Tab focus, draws a focus
/// ring along its outline while it has it (once the keyboard moved the focus in its
/// window), and Space presses it; Return and Enter go on
/// to its window (only a shortcut set on it, or a default the window names, answers
/// them). It shows hover only while enabled and is hit only inside its outline.
class TessraGlassControl : public QAbstractButton {
    Q_OBJECT

public:
    explicit TessraGlassControl(QWidget* parent = nullptr);

    /// Whether the pointer is over the enabled control.
    [[nodiscard]] bool isHovering() const;

protected:
    /// The control's outline filling `rect`, which it is hit in and its focus ring
    /// follows: a capsule.
    [[nodiscard]] virtual QPainterPath outline(const QRectF& rect) const;
    [[nodiscard]] qreal hoverLevel() const;
    bool event(QEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TessraHoverFade* const m_hover;
};

} // namespace tessra
