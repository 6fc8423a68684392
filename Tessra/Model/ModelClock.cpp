/*
 * Implements the model's clock on the steady clock and Qt's single-shot timers, and hands out one
 * instance shared by the whole process.
 */
#include "Tessra/Model/ModelClock.h"

#include <QTimer>

namespace tessra {
namespace {

class SystemClock final : public ModelClock {
public:
    [[nodiscard]] TimePoint now() const override { return std::chrono::steady_clock::now(); }

    void sleep(QObject* context, std::chrono::milliseconds duration, Wake wake) override
    {
        QTimer::singleShot(duration, context, std::move(wake));
    }
};

} // namespace

ModelClock::~ModelClock() = default;

std::shared_ptr<ModelClock> ModelClock::system()
{
    // Made on the first call; later calls share it.
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace tessra
