#pragma once

#include <optional>

namespace tessra {

/// Turns scrolling over the launcher into page steps: a trackpad gesture pages once per 24
/// accumulated points with more than 0.16 s between page changes and never again during
/// the momentum of a gesture that has paged; a wheel pages at most once every 0.12 s.
/// A positive delta goes to the previous page. Main thread.
class LauncherScrollPaging final {
public:
    static constexpr double kGestureDistance = 24;
    static constexpr double kGestureInterval = 0.16;
    static constexpr double kWheelInterval = 0.12;

    struct Scroll {
        double horizontal = 0;
        double vertical = 0;
        /// Pixel deltas of a trackpad, else wheel notches.
        bool precise = false;
        /// The first event of a trackpad gesture.
        bool beginsGesture = false;
        /// An event of the momentum after the fingers left.
        bool isMomentum = false;
        /// Seconds of a steady clock.
        double uptime = 0;
    };

    /// −1 or +1 when the event turns the page (it is then consumed); nothing when it passes.
    [[nodiscard]] std::optional<int> handle(const Scroll& scroll);
    /// Forgets the gesture under way (each show starts afresh).
    void reset() noexcept;

private:
    double m_accumulator = 0;
    double m_lastPageChange = 0;
    bool m_didPageDuringScroll = false;
};

} // namespace tessra
