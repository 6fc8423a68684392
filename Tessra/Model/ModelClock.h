#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace tessra {

/// Time as the model's timed steps see it: the sign-in's poll intervals and deadline,
/// and the pause before a restart. The program uses the system's monotonic clock and
/// Qt timers; tests put a clock of their own in its place. Main thread only.
class ModelClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Wake = std::function<void()>;

    ModelClock() = default;
    virtual ~ModelClock();
    ModelClock(const ModelClock&) = delete;
    ModelClock& operator=(const ModelClock&) = delete;

    [[nodiscard]] virtual TimePoint now() const = 0;
    /// Runs `wake` on the main thread once `duration` has passed; never when `context`
    /// is gone by then.
    virtual void sleep(QObject* context, std::chrono::milliseconds duration, Wake wake) = 0;

    /// The steady clock with Qt timers.
    [[nodiscard]] static std::shared_ptr<ModelClock> system();
};

} // namespace tessra
