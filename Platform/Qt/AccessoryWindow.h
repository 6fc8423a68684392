#pragma once

class QWidget;

namespace tessra {

/// The window of an accessory program on X11: on every desktop, above other windows and
/// without a taskbar or pager entry. Nothing happens on other platforms.
struct AccessoryWindow final {
    AccessoryWindow() = delete;

    /// Asks the window manager for those states on the shown top-level `window`; repeat it
    /// after every show (a window manager may drop them when the window is unmapped).
    static void apply(QWidget* window);
};

} // namespace tessra
