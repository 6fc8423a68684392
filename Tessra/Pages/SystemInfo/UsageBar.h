#pragma once

#include <QColor>
#include <QWidget>

namespace tessra {

/// A thin capsule bar: the track in the tint's wash, the fill a gradient of the tint
/// across the clamped fraction of the width, never narrower than a 4-pixel stub.
class UsageBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 5;
    static constexpr int kMinimumFill = 4;

    UsageBar(double fraction, QColor tint, QWidget* parent = nullptr);

    [[nodiscard]] double fraction() const noexcept { return m_fraction; }
    /// The fill's width at the bar's current width.
    [[nodiscard]] int fillWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
    QColor m_tint;
};

} // namespace tessra
