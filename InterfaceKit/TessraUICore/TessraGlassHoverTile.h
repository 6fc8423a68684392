#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tessra {

/// Content that stands on glass (no edge line) only while `active`; the caller
/// decides when, for example while the pointer is over a grid cell.
class TessraGlassHoverTile final : public QWidget {
    Q_OBJECT

public:
    TessraGlassHoverTile(qreal cornerRadius, std::optional<QColor> tint, bool active, QWidget* parent = nullptr);

    [[nodiscard]] QVBoxLayout* body() const noexcept { return m_body; }
    [[nodiscard]] bool isActive() const noexcept { return m_active; }
    void setActive(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius = 0;
    std::optional<QColor> m_tint;
    bool m_active = false;
    QVBoxLayout* const m_body;
};

} // namespace tessra
