#pragma once

#include "Platform/Qt/QtMainQueue.h"
#include "Tessra/Model/ContainerServices.h"
#include "Tessra/Model/ModelClock.h"
#include "Tessra/Model/TessraAppModel.h"
#include "TessraCore/Account/AccountService.h"
#include "TessraCore/Host/TessraServices.h"

#include "tests/Support/CoreApplication.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Tessra/Account/CountingServices.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <future>
#include <string>
#include <vector>

namespace tessra::test {

/// A clock that stands still until the test moves it; sleeps wake when it passes their end.
class ManualClock final : public ModelClock {
public:
    [[nodiscard]] TimePoint now() const override { return m_now; }
    void sleep(QObject* context, std::chrono::milliseconds duration, Wake wake) override
    {
        m_asked.push_back(duration);
        m_sleepers.push_back({m_now + duration, QPointer<QObject>(context), std::move(wake)});
    }

    /// Moves the clock on and wakes every sleep that has ended, in order.
    void advance(std::chrono::milliseconds step)
    {
        m_now += step;
        std::vector<Sleeper> due;
        std::erase_if(m_sleepers, [&](Sleeper& sleeper) {
            if (sleeper.until > m_now)
                return false;
            due.push_back(std::move(sleeper));
            return true;
        });
        for (Sleeper& sleeper : due) {
            if (sleeper.context)
                sleeper.wake();
        }
    }

    [[nodiscard]] std::size_t sleeping() const noexcept { return m_sleepers.size(); }
    /// Every sleep asked for, in order.
    [[nodiscard]] const std::vector<std::chrono::milliseconds>& asked() const noexcept { return m_asked; }

private:
    struct Sleeper {
        TimePoint until;
        QPointer<QObject> context;
        Wake wake;
    };

    TimePoint m_now{};
    std::vector<Sleeper> m_sleepers;
    std::vector<std::chrono::milliseconds> m_asked;
};

/// An answer the server holds back until the test gives it.
class HeldAnswer final {
public:
    HeldAnswer() = default;
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;
    ~HeldAnswer() { give(LoopbackAnswer::json(500, "{}")); }

    [[nodiscard]] LoopbackHandler handler()
    {
        return [answer = m_answer](const LoopbackRequest&) { return answer.get(); };
    }
    void give(LoopbackAnswer answer)
    {
        if (!m_given) {
            m_given = true;
            m_promise.set_value(std::move(answer));
        }
    }

private:
    std::promise<LoopbackAnswer> m_promise;
    std::shared_future<LoopbackAnswer> m_answer = m_promise.get_future().share();
    bool m_given = false;
};

inline constexpr auto kUserJSON =
    R"({"id":"u1","email":"ming@tessra.cn","display_name":"阿明","role":"user","status":"active","created_at":"2024-05-01T08:00:00Z"})";

inline std::string challengeJSON(long long expiresIn, long long interval, const std::string& deviceCode = "dc-1")
{
    return R"({"device_code":")" + deviceCode + R"(","user_code":"WDJB-MJHT","verification_uri":"https://tessra.cn/device",)"
        + R"("verification_uri_complete":"https://tessra.cn/device?code=WDJB-MJHT","expires_in":)" + std::to_string(expiresIn)
        + R"(,"interval":)" + std::to_string(interval) + "}";
}

inline LoopbackAnswer tokenAnswer()
{
    return LoopbackAnswer::json(200, std::string(R"({"access_token":"access-1","refresh_token":"refresh-1","token_type":"bearer","expires_in":3600,"user":)")
                                         + kUserJSON + "}");
}

inline LoopbackAnswer refusal(const std::string& code)
{
    return LoopbackAnswer::json(400, R"({"code":")" + code + R"("})");
}

inline LoopbackAnswer profileAnswer(const std::string& displayName = "阿明 Pro")
{
    std::string user = kUserJSON;
    user.replace(user.find("阿明"), std::string("阿明").size(), displayName);
    return LoopbackAnswer::json(200, R"({"user":)" + user + "}");
}

struct ShownToast {
    TessraToast::Style style;
    std::string text;
    friend bool operator==(const ShownToast&, const ShownToast&) = default;
};

/// The program's model over the real container on a data root of its own, its account
/// and release services on a loopback server, and a clock the test moves.
class AccountModelTest : public ::testing::Test {
protected:
    AccountModelTest() : m_previousQueue(MainQueue::install(std::make_shared<QtMainQueue>())) {}
    ~AccountModelTest() override
    {
        model.reset();
        QCoreApplication::processEvents();
        MainQueue::install(m_previousQueue);
    }

    TessraAppModel& start()
    {
        model = std::make_unique<TessraAppModel>([this](const RepositoryConfig& repository) {
            auto services = std::make_unique<CountingServices>(ContainerServices::start(repository));
            counting = services.get();
            return services;
        });
        model->setClock(clock);
        TessraToastCenter& center = model->toasts();
        QObject::connect(&center, &TessraToastCenter::toastChanged, model.get(), [this, &center] {
            if (center.toast())
                toasts.push_back({center.toast()->style, center.toast()->text.toStdString()});
        });
        return *model;
    }

    [[nodiscard]] AccountService& account() const { return counting->container()->account(); }
    [[nodiscard]] std::size_t polls() const { return server.requests("/v1/device/token").size(); }
    [[nodiscard]] static bool becomes(const std::function<bool()>& condition) { return eventuallyHandlingEvents(condition); }
    [[nodiscard]] bool stateIs(TessraAppModel::DeviceLoginState::Kind kind) const
    {
        return becomes([&] { return model->deviceLoginState().kind == kind; });
    }
    /// Starts a sign-in and waits until its code is shown.
    void showCode(long long expiresIn = 600, long long interval = 5)
    {
        server.answer("/v1/device/code", LoopbackAnswer::json(200, challengeJSON(expiresIn, interval)));
        model->startSignIn();
        ASSERT_TRUE(becomes([&] { return model->deviceChallenge().has_value(); }));
    }
    /// Lets the next poll go out and waits until the model has its result.
    [[nodiscard]] bool pollOnce()
    {
        const int delivered = counting->pollsDelivered();
        if (clock->sleeping() != 1)
            return false;
        clock->advance(clock->asked().back());
        return becomes([&] { return counting->pollsDelivered() == delivered + 1; });
    }

    /// The test program's own Qt application when it made one (a widget test), else this one.
    std::unique_ptr<QCoreApplication> application = QCoreApplication::instance() ? nullptr : makeApplication();
    TemporaryDirectory home;
    LoopbackServer server;
    ScopedEnvironmentVariable dataRoot{"TESSRA_HOME", (home / "data").string()};
    ScopedEnvironmentVariable apiBase{"TESSRA_API_BASE", server.baseURL()};
    const std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<TessraAppModel> model;
    CountingServices* counting = nullptr;
    std::vector<ShownToast> toasts;

private:
    static std::unique_ptr<QCoreApplication> makeApplication()
    {
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QCoreApplication>(argc, argv);
    }

    std::shared_ptr<MainQueue> m_previousQueue;
};

} // namespace tessra::test
