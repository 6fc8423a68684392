#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassControl.h"

#include <optional>

namespace tessra {

class TessraHoverFade;

/// One segment of a segmented control: an optional symbol and a title on an
/// accent capsule when selected, a faint accent capsule when hovered.
class TessraGlassSegment final : public TessraGlassControl {
    Q_OBJECT

public:
    static constexpr int kHeight = 30;

    TessraGlassSegment(const QString& title, std::optional<QString> systemImage, QWidget* parent = nullptr);

    [[nodiscard]] bool isSelected() const noexcept { return m_selected; }
    void setSelected(bool selected);
    /// Whether the control records the pointer over this segment.
    [[nodiscard]] bool isHighlighted() const noexcept { return m_highlighted; }
    void setHighlighted(bool highlighted);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void pointerEntered();
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont titleFont() const;
    [[nodiscard]] bool isEmphasised() const noexcept { return m_selected || m_highlighted; }

    std::optional<QString> m_systemImage;
    bool m_selected = false;
    bool m_highlighted = false;
    TessraHoverFade* const m_selection;
    TessraHoverFade* const m_highlight;
};

} // namespace tessra
