#pragma once

namespace tessra {

/// Whether the desktop wants animations: the setting `enable-animations` of
/// `org.gnome.desktop.interface`, read through the settings portal. Main thread.
struct DesktopAnimations final {
    DesktopAnimations() = delete;

    /// False only when the portal answers that animations are off; true when it says
    /// otherwise, is missing or does not answer within a quarter of a second.
    [[nodiscard]] static bool enabled();
};

} // namespace tessra
