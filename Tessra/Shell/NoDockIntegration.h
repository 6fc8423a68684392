#pragma once

#include "Tessra/Shell/DockIntegration.h"

namespace tessra {

/// The Dock integration of a build without the helper applet: nothing is built, the
/// Launchpad tile is never replaced, and asking for a swap changes nothing.
class NoDockIntegration final : public DockIntegration {
public:
    void refreshHelperIfNeeded() override {}
    [[nodiscard]] bool isReplaced() const override { return false; }
    void replaceLaunchpadTile() override {}
    void restoreLaunchpadTile() override {}
};

} // namespace tessra
