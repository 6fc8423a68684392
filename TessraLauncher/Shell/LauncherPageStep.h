#pragma once

#include <optional>

namespace tessra {

struct Notification;

/// The direction a `TessraLauncherPage` notification turns the grid: a notification
/// carries no value, so its object is the address of one of two constant tags.
struct LauncherPageStep final {
    LauncherPageStep() = delete;

    /// Posts `TessraLauncherPage` on the default centre with the tag of `delta` (−1 the
    /// previous page, +1 the next). Main thread.
    static void post(int delta);
    /// −1 or +1 for a notification carrying one of the tags; nothing for any other object.
    [[nodiscard]] static std::optional<int> delta(const Notification& notification) noexcept;
};

} // namespace tessra
