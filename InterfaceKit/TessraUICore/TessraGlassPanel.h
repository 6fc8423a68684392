#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassShape.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tessra {

class TessraHoverFade;

/// A container on glass: its children stand on the glass look in `shape`, with
/// the edge line inside the outline and, when interactive, a hover wash that fades
/// in while the pointer is over it.
class TessraGlassPanel : public QWidget {
    Q_OBJECT

public:
    /// A rounded rectangle of `cornerRadius`.
    TessraGlassPanel(qreal cornerRadius, std::optional<QColor> tint, bool interactive, QWidget* parent = nullptr);
    TessraGlassPanel(TessraGlassShape shape, std::optional<QColor> tint, bool interactive, QWidget* parent = nullptr);

    /// The layout the content goes into (no margins, no spacing unless set).
    [[nodiscard]] QVBoxLayout* body() const noexcept { return m_body; }

    [[nodiscard]] const TessraGlassShape& shape() const noexcept { return m_shape; }
    [[nodiscard]] const std::optional<QColor>& tint() const noexcept { return m_tint; }
    void setTint(std::optional<QColor> tint);
    [[nodiscard]] bool isInteractive() const noexcept { return m_interactive; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TessraGlassShape m_shape;
    std::optional<QColor> m_tint;
    bool m_interactive = false;
    QVBoxLayout* const m_body;
    TessraHoverFade* const m_hover;
};

} // namespace tessra
