#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

namespace tessra {

class TessraText;

/// A short status word in `color` on a capsule tinted with it.
class StatusPill final : public TessraGlassPanel {
    Q_OBJECT

public:
    StatusPill(const QString& text, const QColor& color, QWidget* parent = nullptr);

    [[nodiscard]] TessraText* label() const noexcept { return m_label; }

private:
    TessraText* const m_label;
};

} // namespace tessra
