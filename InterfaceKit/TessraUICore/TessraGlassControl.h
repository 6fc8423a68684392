#pragma once

#include <QAbstractButton>

namespace tessra {

class TessraHoverFade;

/// The base of the kit's custom-painted buttons: it takes no keyboard focus and
/// no key presses it (only a shortcut set on it does), shows hover only while
/// enabled, and is hit only inside its capsule.
class TessraGlassControl : public QAbstractButton {
    Q_OBJECT

public:
    explicit TessraGlassControl(QWidget* parent = nullptr);

    /// Whether the pointer is over the enabled control.
    [[nodiscard]] bool isHovering() const;

protected:
    [[nodiscard]] qreal hoverLevel() const;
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
