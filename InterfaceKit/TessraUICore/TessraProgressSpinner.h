#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tessra {

/// A small spinning progress indicator: twelve spokes, the brightest one turning.
class TessraProgressSpinner final : public QWidget {
    Q_OBJECT

public:
    explicit TessraProgressSpinner(int side = 16, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_side = 16;
    int m_step = 0;
    QVariantAnimation* const m_turn;
};

} // namespace tessra
