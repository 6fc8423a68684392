#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

namespace tessra {

class TessraText;

/// A fact on a glass tile: a tinted symbol and a title over a large value that
/// takes at most two lines, shrinking to 75 % before it is cut short.
class InfoTile final : public TessraGlassPanel {
    Q_OBJECT

public:
    InfoTile(const QString& title, const QString& value, const QString& systemImage, const QColor& tint,
             QWidget* parent = nullptr);

    [[nodiscard]] TessraText* valueLabel() const noexcept { return m_value; }

private:
    TessraText* const m_value;
};

} // namespace tessra
