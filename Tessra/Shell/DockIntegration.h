#pragma once

namespace tessra {

/// What the application delegate needs of the Dock helper applet and the Launchpad tile:
/// keep the applet current, and swap the Dock's Launchpad tile for the applet's and back.
/// Main thread.
class DockIntegration {
public:
    virtual ~DockIntegration() = default;

    /// Builds the helper applet when it is missing or outdated; failures are logged, not
    /// reported. The program calls it after its window is shown.
    virtual void refreshHelperIfNeeded() = 0;
    /// Whether the Dock's Launchpad tile is the helper applet's now.
    [[nodiscard]] virtual bool isReplaced() const = 0;
    /// Puts the helper applet's tile where the Launchpad tile is; throws on failure.
    virtual void replaceLaunchpadTile() = 0;
    /// Puts the saved Launchpad tile back; throws on failure.
    virtual void restoreLaunchpadTile() = 0;
};

} // namespace tessra
