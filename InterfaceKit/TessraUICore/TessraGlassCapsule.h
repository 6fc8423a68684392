#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

namespace tessra {

/// A glass panel in the shape of a capsule (round ends, half the height as radius).
class TessraGlassCapsule final : public TessraGlassPanel {
    Q_OBJECT

public:
    TessraGlassCapsule(std::optional<QColor> tint, bool interactive, QWidget* parent = nullptr)
        : TessraGlassPanel(TessraGlassShape::capsule(), std::move(tint), interactive, parent)
    {
    }
};

} // namespace tessra
