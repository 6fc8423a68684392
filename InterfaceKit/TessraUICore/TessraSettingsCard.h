#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

namespace tessra {

/// A card of settings: blocks one under the other (pages separate them with
/// addDivider) on a rounded glass panel.
class TessraSettingsCard final : public TessraGlassPanel {
    Q_OBJECT

public:
    explicit TessraSettingsCard(QWidget* parent = nullptr);

    void addBlock(QWidget* block);
    void addDivider();
};

} // namespace tessra
