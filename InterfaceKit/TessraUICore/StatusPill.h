#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

namespace tessra {

class TessraText;

/// A short status word in `color` on a capsule tinted with it.
class StatusPill final : public TessraGlassPanel {
    Q_OBJECT

public:
    static constexpr int kHorizontalPadding = 8;
    static constexpr int kVerticalPadding = 3;

    StatusPill(const QString& text, const QColor& color, QWidget* parent = nullptr);

    /// The height of every pill (one line of its font and its padding), so a line
    /// without a pill can stand as high as one with.
    [[nodiscard]] static int standardHeight();

    [[nodiscard]] TessraText* label() const noexcept { return m_label; }

private:
    TessraText* const m_label;
};

} // namespace tessra
