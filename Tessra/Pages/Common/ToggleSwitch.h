#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace tessra {

/// An on/off switch: a capsule track, accent-coloured when on, with a round knob that
/// slides to the side of the state. Checkable; a click or the space key flips it and
/// emits `toggled`. Pages give it an accessible name, as it shows no text.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kWidth = 38;
    static constexpr int kHeight = 22;

    explicit ToggleSwitch(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {kWidth, kHeight}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& position) const override;

private:
    void slideKnob(bool on);

    /// 0: knob at the leading end (off); 1: at the trailing end (on).
    qreal m_position = 0;
    QVariantAnimation* const m_slide;
};

} // namespace tessra
