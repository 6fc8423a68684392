/*
 * Reduces a scroll event to its stronger axis and decides whether it turns a page; wheel and
 * trackpad share the time of the last page change.
 */
#include "TessraLauncher/Window/LauncherScrollPaging.h"

#include <cmath>

namespace tessra {

std::optional<int> LauncherScrollPaging::handle(const Scroll& scroll)
{
    const double delta = std::abs(scroll.horizontal) >= std::abs(scroll.vertical) ? scroll.horizontal : scroll.vertical;
    if (std::abs(delta) <= 0.001)
        return std::nullopt;
    const auto step = [](double value) { return value > 0 ? -1 : 1; };

    if (!scroll.precise) {
        if (scroll.uptime - m_lastPageChange <= kWheelInterval)
            return std::nullopt;
        m_lastPageChange = scroll.uptime;
        return step(delta);
    }
    if (scroll.beginsGesture) {
        m_accumulator = 0;
        m_didPageDuringScroll = false;
    }
    if (scroll.isMomentum && m_didPageDuringScroll)
        return std::nullopt;
    // Deltas of 10, 10 and 5 reach 25 and page once, and the extra 1 is dropped. When only the
    // interval holds the page back, the sum stays and a later event can still page.
    m_accumulator += delta;
    if (std::abs(m_accumulator) < kGestureDistance || scroll.uptime - m_lastPageChange <= kGestureInterval)
        return std::nullopt;
    const int page = step(m_accumulator);
    m_accumulator = 0;
    m_lastPageChange = scroll.uptime;
    m_didPageDuringScroll = true;
    return page;
}

void LauncherScrollPaging::reset() noexcept
{
    m_accumulator = 0;
    m_didPageDuringScroll = false;
}

} // namespace tessra
