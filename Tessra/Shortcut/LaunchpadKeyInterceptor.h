#pragma once

#include <functional>
#include <memory>

namespace tessra {

class X11KeyGrabber;

/// The key tap: catches F4 and the keyboard's Launchpad key, without modifiers or with
/// Shift only, on a thread of its own, so that Control, Alt or Super with F4 reaches
/// the focused window as before. A caught press and its release reach no other program.
class LaunchpadKeyInterceptor final {
public:
    /// `onTrigger` runs on the tap's thread, once for each caught press (auto-repeats included).
    explicit LaunchpadKeyInterceptor(std::function<void()> onTrigger);
    ~LaunchpadKeyInterceptor();

    LaunchpadKeyInterceptor(const LaunchpadKeyInterceptor&) = delete;
    LaunchpadKeyInterceptor& operator=(const LaunchpadKeyInterceptor&) = delete;

    /// Starts the tap; true when it runs. False when there is no X server or another
    /// program holds F4. The Launchpad key joins when the keymap has one and it is free.
    [[nodiscard]] bool start();
    /// Stops the tap; no trigger runs once this returns.
    void stop();
    [[nodiscard]] bool isRunning() const noexcept { return m_tap != nullptr; }

private:
    [[nodiscard]] bool grabKeys();

    const std::function<void()> m_onTrigger;
    std::unique_ptr<X11KeyGrabber> m_tap;
};

} // namespace tessra
