#pragma once

namespace tessra {

/// What a key pressed while the launcher is shown does, before the view sees it. Ctrl
/// stands for the Command key of the original.
struct LauncherKeyRule final {
    LauncherKeyRule() = delete;

    enum class Action {
        pass, ///< the key reaches the view (the search field)
        consume, ///< nothing happens and no view sees it
        hide,
        shrinkIcons, ///< icon size − 8
        growIcons, ///< icon size + 8
        resetIconSize, ///< icon size 80
        previousPage,
        nextPage,
    };

    /// The action of the Qt key `key` (`QKeyEvent::key()`), `control` when Ctrl is held.
    [[nodiscard]] static Action action(int key, bool control) noexcept;
};

} // namespace tessra
