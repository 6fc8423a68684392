#pragma once

#include <QObject>

#include <chrono>

class QVariantAnimation;
class QWidget;

namespace tessra {

/// The level (0 to 1) of a hover effect that fades in and out; repaints its
/// widget at every step.
class TessraHoverFade final : public QObject {
    Q_OBJECT

public:
    explicit TessraHoverFade(QWidget* widget, std::chrono::milliseconds duration);

    [[nodiscard]] qreal level() const noexcept { return m_level; }
    [[nodiscard]] bool isHovering() const noexcept { return m_hovering; }
    /// Fades towards 1 (hovering) or 0.
    void setHovering(bool hovering);

private:
    QWidget* const m_widget;
    QVariantAnimation* const m_animation;
    qreal m_level = 0;
    bool m_hovering = false;
};

} // namespace tessra
