#pragma once

#include <QWidget>

namespace tessra {

/// A faint rounded plate behind a list row or a block of text: the scheme's primary text
/// colour at a low opacity on rounded corners, repainted when the scheme changes.
class TessraTintPlate final : public QWidget {
public:
    /// `opacity` of the primary text colour (0.04 is 4 %), corners of `radius` points.
    TessraTintPlate(qreal opacity, qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const qreal m_opacity;
    const qreal m_radius;
};

} // namespace tessra
