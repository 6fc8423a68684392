#pragma once

#include <QWidget>

namespace tessra {

/// The window background behind the pages: the window colour with an accent
/// glow from the top-leading corner and a teal one from the bottom-trailing corner.
class TessraAuroraBackdrop final : public QWidget {
    Q_OBJECT

public:
    explicit TessraAuroraBackdrop(QWidget* parent = nullptr);

    /// The glows' radii for a backdrop of `size`: 0.72 and 0.62 of its longer side.
    [[nodiscard]] static std::pair<qreal, qreal> glowRadii(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessra
