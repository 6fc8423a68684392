/*
 * Checks the model's device-code sign-in, sign-out and profile refresh against a loopback server
 * and a clock the tests move by hand, so no real poll interval is waited for. A typical test
 * scripts the server's answers, shows a code, advances the clock to release a poll and then waits
 * for the model to reach a state. Where a late poll result must change nothing, the test first
 * waits for `pollsDelivered()` to grow, since an unchanged state alone cannot tell a dropped
 * answer from one still on its way. HeldAnswer keeps a request open while the user acts, which
 * fixes the order of otherwise racing events.
 */
#include "tests/Tessra/Account/AccountFixture.h"

#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/LoggingCenter.h"

#include <filesystem>

namespace tessra::test {
namespace {

using namespace std::chrono_literals;
using Kind = TessraAppModel::DeviceLoginState::Kind;
using State = TessraAppModel::DeviceLoginState;

// Runs each row on a new model and data folder. A row's answers are served one per poll and the
// last one ends the loop, so their number is also the expected number of polls and of sleeps.
TEST_F(AccountModelTest, PollsAtItsIntervalUntilTheServiceDecides)
{
    // A marker, not a text to match: for the dropped connection the message is only required to be
    // non-empty.
    const std::string network = "<network>";
    const struct {
        const char* what;
        // Seconds as the server sends them. 0 and 1 are raised to 2 s; the rows with 2 to 5 use
        // them unchanged.
        long long interval;
        std::vector<LoopbackAnswer> answers;
        std::chrono::seconds expectedInterval;
        /// The state the last answer leaves; `idle` means signed in.
        State end;
    } cases[] = {
        {"pending, then approved", 0, {refusal("AUTHORIZATION_PENDING"), tokenAnswer()}, 2s, State::idle()},
        {"interval 1", 1, {refusal("AUTHORIZATION_PENDING"), refusal("AUTHORIZATION_PENDING"), tokenAnswer()}, 2s,
         State::idle()},
        {"interval 2, expired", 2, {refusal("AUTHORIZATION_PENDING"), refusal("EXPIRED_TOKEN")}, 2s,
         State::failed("设备码已过期，请重新获取")},
        {"slow down twice keeps the interval", 5, {refusal("SLOW_DOWN"), refusal("SLOW_DOWN"), tokenAnswer()}, 5s,
         State::idle()},
        {"denied", 3, {refusal("ACCESS_DENIED")}, 3s, State::failed("设备授权已被拒绝")},
        {"another code", 4, {LoopbackAnswer::json(400, R"({"code":"BAD","message":"<b>x</b>"})")}, 4s,
         State::failed("<b>x</b>")},
        {"a broken connection", 5, {LoopbackAnswer{.body = "partial", .dropAfterBytes = 2}}, 5s, State::failed(network)},
        {"a reply the client refuses", 5, {LoopbackAnswer::json(200, R"({"access_token":"a"})")}, 5s,
         State::failed("操作失败：响应解析失败：缺少键 \"refresh_token\"")},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        TemporaryDirectory root;
        // Set before start(), so that the session an approved row stores is not found by the model
        // of the next row.
        ScopedEnvironmentVariable ownRoot("TESSRA_HOME", (root / "data").string());
        start();
        toasts.clear();
        server.answer("/v1/me", profileAnswer());
        for (const LoopbackAnswer& answer : item.answers)
            server.answerOnce("/v1/device/token", answer);
        // Baselines: the checks below look at growth, so requests and sleeps recorded earlier do
        // not count.
        const std::size_t before = polls();
        const std::size_t sleepsBefore = clock->asked().size();
        // 600 s outlasts the longest row, three polls of 5 s, so no row ends because the code ran
        // out; the expired row ends by the server's answer.
        showCode(600, item.interval);

        // The first poll goes out one interval after the code is shown, not sooner.
        clock->advance(item.expectedInterval - 1ms);
        EXPECT_EQ(polls(), before);
        // For a 2 s interval the clock stood at 1999 ms with no poll; this millisecond completes
        // the interval.
        clock->advance(1ms);
        ASSERT_TRUE(becomes([&] { return polls() == before + 1; }));
        // The server having seen the request does not mean the model has the answer, and the next
        // step of the clock has to come after that.
        ASSERT_TRUE(becomes([&] { return counting->pollsDelivered() == 1; }));
        // Starts at 1 because the first answer was used up above: three answers leave two more
        // polls.
        for (std::size_t answer = 1; answer < item.answers.size(); ++answer)
            ASSERT_TRUE(pollOnce());

        EXPECT_EQ(polls(), before + item.answers.size());
        const std::vector<std::chrono::milliseconds> asked(clock->asked().begin() + static_cast<std::ptrdiff_t>(sleepsBefore),
                                                           clock->asked().end());
        // One sleep per poll, all alike: two SLOW_DOWN answers at 5 s give {5 s, 5 s, 5 s}, not
        // growing waits.
        EXPECT_EQ(asked, std::vector<std::chrono::milliseconds>(item.answers.size(), item.expectedInterval));
        EXPECT_EQ(clock->sleeping(), 0U) << "the loop has ended";
        if (item.end.kind == Kind::idle) {
            EXPECT_EQ(model->deviceLoginState(), State::idle());
            EXPECT_FALSE(model->deviceChallenge());
            ASSERT_TRUE(model->accountUser());
            EXPECT_EQ(model->accountUser()->email, "ming@tessra.cn");
            EXPECT_TRUE(account().isSignedIn());
            // U+2068 and U+2069 are the Unicode isolates around the inserted address, so they are
            // part of the compared text.
            EXPECT_EQ(toasts.front(), (ShownToast{TessraToast::Style::success, "已登录：\u2068ming@tessra.cn\u2069"}));
            // The profile is read right after.
            ASSERT_TRUE(becomes([&] { return model->accountProfile().has_value() && !model->accountLoading(); }));
            // The token answer named the user 阿明; the longer name shows that the profile replaced
            // it.
            EXPECT_EQ(model->accountUser()->displayName, "阿明 Pro");
        } else {
            ASSERT_EQ(model->deviceLoginState().kind, Kind::failed);
            if (item.end.message != network)
                EXPECT_EQ(model->deviceLoginState(), item.end);
            EXPECT_FALSE(model->deviceLoginState().message.empty());
            EXPECT_TRUE(model->deviceChallenge()) << "the code stays beside the message";
            EXPECT_FALSE(model->accountUser());
            EXPECT_FALSE(account().isSignedIn());
            EXPECT_TRUE(toasts.empty());
        }
        // The model has to go before this row's folder and environment variable do.
        model.reset();
    }
}

TEST_F(AccountModelTest, HugeIntervalsAndLifetimesAreCutToOurBounds)
{
    // 2^62 fits in a long long, but 2^62 seconds times 1000 does not, so a conversion to
    // milliseconds without a bound would overflow.
    constexpr long long kHuge = 1LL << 62;
    start();
    server.answer("/v1/device/token", refusal("AUTHORIZATION_PENDING"));

    // A huge interval waits our longest interval, and the code still runs out.
    showCode(600, kHuge);
    EXPECT_EQ(clock->asked().back(), TessraAppModel::kLongestPollInterval);
    ASSERT_TRUE(pollOnce());
    // The table below shows that the longest interval is at least 300 s, so two of them use up the
    // 600 s lifetime.
    ASSERT_TRUE(pollOnce());
    EXPECT_EQ(model->deviceLoginState(), State::failed(L10n::string("app.deviceCode.expired")));
    EXPECT_EQ(polls(), 2U);

    // A huge lifetime ends after our longest one: the deadline is in the future, not wrapped.
    showCode(kHuge, 5);
    EXPECT_EQ(clock->asked().back(), 5s);
    ASSERT_TRUE(pollOnce());
    EXPECT_EQ(model->deviceLoginState(), State::waiting());
    const int delivered = counting->pollsDelivered();
    // One jump passes both the 5 s sleep and the deadline. The sleeping loop wakes and still sends
    // one poll, so the test waits for one more delivery before it expects the expired state.
    clock->advance(TessraAppModel::kLongestCodeLifetime);
    ASSERT_TRUE(becomes([&] { return counting->pollsDelivered() == delivered + 1; }));
    EXPECT_EQ(model->deviceLoginState(), State::failed(L10n::string("app.deviceCode.expired")));
    EXPECT_EQ(clock->sleeping(), 0U);

    // A code that lives no time at all is never polled.
    for (const long long lifetime : {0LL, -5LL, -kHuge}) {
        // 0, -5 and -2^62 all end at once: no sleep is pending afterwards, so no later clock step
        // could release a poll.
        const std::size_t before = polls();
        showCode(lifetime, 5);
        ASSERT_TRUE(stateIs(Kind::failed));
        EXPECT_EQ(model->deviceLoginState().message, L10n::string("app.deviceCode.expired"));
        EXPECT_EQ(clock->sleeping(), 0U);
        EXPECT_EQ(polls(), before);
    }

    // The same number is given as interval and as lifetime to show their different lower bounds:
    // -2^62 becomes a 2 s interval but a 0 s lifetime.
    const struct {
        long long given;
        std::chrono::seconds interval;
        std::chrono::seconds lifetime;
    } bounds[] = {
        {kHuge, TessraAppModel::kLongestPollInterval, TessraAppModel::kLongestCodeLifetime},
        {-kHuge, 2s, 0s},
        {2, 2s, 2s},
        {3, 3s, 3s},
        {300, 300s, 300s},
    };
    for (const auto& bound : bounds) {
        DeviceCodeChallenge challenge;
        challenge.interval = bound.given;
        challenge.expiresIn = bound.given;
        EXPECT_EQ(TessraAppModel::pollInterval(challenge), bound.interval) << bound.given;
        EXPECT_EQ(TessraAppModel::codeLifetime(challenge), bound.lifetime) << bound.given;
    }
}

// Each row leaves a poll open at the server, lets the user act, and then has the poll refused. The
// refusal belongs to a sign-in that is over, so its message must not appear.
TEST_F(AccountModelTest, ARequestUnderWayWhenTheUserMovesOnShowsNoFailure)
{
    const struct {
        const char* what;
        std::function<void(TessraAppModel&)> act;
        // A new sign-in ends in waiting because it fetches a code of its own; the other two leave
        // nothing shown.
        Kind after;
    } cases[] = {
        {"Cancel", [](TessraAppModel& m) { m.cancelSignIn(); }, Kind::idle},
        {"sign-out", [](TessraAppModel& m) { m.signOut(); }, Kind::idle},
        {"a new sign-in", [](TessraAppModel& m) { m.startSignIn(); }, Kind::waiting},
    };
    // One model serves all rows, which is why counts are compared with baselines and a row ends
    // with a cancel.
    start();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        showCode(600, 2);
        HeldAnswer held;
        server.answer("/v1/device/token", held.handler());
        const std::size_t before = polls();
        const int delivered = counting->pollsDelivered();
        clock->advance(2s);
        ASSERT_TRUE(server.awaitRequest("/v1/device/token"));
        ASSERT_TRUE(becomes([&] { return polls() == before + 1; }));
        item.act(*model);
        held.give(refusal("ACCESS_DENIED"));
        // Without this wait the checks below could pass while the refusal was still under way.
        ASSERT_TRUE(becomes([&] { return counting->pollsDelivered() == delivered + 1; }));
        ASSERT_TRUE(stateIs(item.after));
        EXPECT_TRUE(model->deviceLoginState().message.empty());
        EXPECT_EQ(model->deviceChallenge().has_value(), item.after == Kind::waiting);
        server.answer("/v1/device/token", refusal("AUTHORIZATION_PENDING"));
        model->cancelSignIn();
    }
    // Cancel and sign-out clear the loop's handle; the sign-out's toast is the only one.
    EXPECT_FALSE(model->hasDevicePollTask());
    // The whole list is compared: neither a cancel nor a dropped refusal adds a toast.
    EXPECT_EQ(toasts, (std::vector<ShownToast>{{TessraToast::Style::success, "已退出登录"}}));
    counting->container()->logging().flush();
    const std::string log = readFile(PluginPaths(home / "data").hostLogFile());
    EXPECT_NE(log.find("[INFO] 已退出登录"), std::string::npos) << log;
}

// Runs one approved and one denied sign-in and reads the host log of each. The user's id may
// appear there; the codes and tokens may not.
TEST_F(AccountModelTest, SignInAndItsFailureAreLoggedWithoutTokenOrCode)
{
    for (const bool approved : {true, false}) {
        SCOPED_TRACE(approved ? "approved" : "denied");
        TemporaryDirectory root;
        ScopedEnvironmentVariable ownRoot("TESSRA_HOME", (root / "data").string());
        start();
        server.answer("/v1/me", profileAnswer());
        server.answerOnce("/v1/device/token", approved ? tokenAnswer() : refusal("ACCESS_DENIED"));
        showCode(600, 1);
        // The interval of 1 s is raised to 2 s, so advancing by 1 s would release no poll.
        clock->advance(2s);
        ASSERT_TRUE(becomes([&] {
            return approved ? model->accountUser().has_value() : model->deviceLoginState().kind == State::Kind::failed;
        }));
        counting->container()->logging().flush();
        const std::string log = readFile(PluginPaths(root / "data").hostLogFile());
        if (approved)
            EXPECT_NE(log.find("[INFO] 已登录：用户 " + model->accountUser()->id), std::string::npos) << log;
        else
            EXPECT_NE(log.find("[WARN] 登录失败：设备授权已被拒绝"), std::string::npos) << log;
        for (const std::string secret : {"dc-1", "access-1", "refresh-1", "WDJB-MJHT"})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        model.reset();
    }
}

// Two orders of the same race: the approval reaching the client after the sign-out, and the client
// storing it just before. In both the user ends signed out with no account file.
TEST_F(AccountModelTest, AfterSignOutALateSuccessIsNeitherStoredNorShown)
{
    start();
    // The approval arrives at the client after the sign-out: the client refuses to store it.
    showCode(600, 2);
    HeldAnswer held;
    server.answer("/v1/device/token", held.handler());
    clock->advance(2s);
    ASSERT_TRUE(server.awaitRequest("/v1/device/token"));
    model->signOut();
    held.give(tokenAnswer());
    ASSERT_TRUE(becomes([&] { return counting->pollsDelivered() == 1; }));

    // The client had stored the approval before the sign-out; its result reaches the
    // model only afterwards.
    server.answer("/v1/device/token", tokenAnswer());
    showCode(600, 2);
    clock->advance(2s);
    // The model must not receive the result before signOut() below, so this waits for the client's
    // stored session rather than for a change in the model.
    ASSERT_TRUE(eventually([&] { return account().isSignedIn(); }));
    model->signOut();
    ASSERT_TRUE(becomes([&] { return counting->pollsDelivered() == 2; }));
    ASSERT_TRUE(becomes([&] { return !account().isSignedIn(); }));

    EXPECT_FALSE(model->accountUser());
    EXPECT_EQ(model->deviceLoginState(), State::idle());
    EXPECT_FALSE(std::filesystem::exists(account().accountFileURL()));
    EXPECT_TRUE(server.requests("/v1/me").empty()) << "no profile is read for a dropped session";
    // One toast for each of the two sign-outs and none for an approval.
    EXPECT_EQ(toasts, (std::vector<ShownToast>(2, {TessraToast::Style::success, "已退出登录"})));
}

// Cancel differs from sign-out here: the approval is given only after cancelSignIn(), yet it signs
// the user in. A refusal arriving at the same point is dropped, as an earlier test checks.
TEST_F(AccountModelTest, AnApprovalTheClientStoredBeforeCancelIsApplied)
{
    start();
    server.answer("/v1/me", profileAnswer());
    showCode(600, 2);
    HeldAnswer held;
    server.answer("/v1/device/token", held.handler());
    clock->advance(2s);
    ASSERT_TRUE(server.awaitRequest("/v1/device/token"));
    model->cancelSignIn();
    EXPECT_FALSE(model->deviceChallenge());
    held.give(tokenAnswer());
    ASSERT_TRUE(becomes([&] { return model->accountUser().has_value(); }));
    EXPECT_TRUE(account().isSignedIn());
    EXPECT_EQ(model->deviceLoginState(), State::idle());
    EXPECT_EQ(toasts.front(), (ShownToast{TessraToast::Style::success, "已登录：\u2068ming@tessra.cn\u2069"}));
    ASSERT_TRUE(becomes([&] { return model->accountProfile().has_value(); }));
}

// The second row starts from the failed state the first one left, so it also checks that a new
// attempt is accepted there.
TEST_F(AccountModelTest, AFailedCodeRequestShowsTheClientsTextAndStoresNothing)
{
    const struct {
        const char* what;
        LoopbackAnswer answer;
        std::string message;
    } cases[] = {
        {"a message", LoopbackAnswer::json(503, R"({"message":"<b>维护中</b>"})"), "操作失败：<b>维护中</b>"},
        {"a reply the client refuses", LoopbackAnswer::json(200, R"({"device_code":"dc"})"),
         "操作失败：响应解析失败：缺少键 \"user_code\""},
    };
    start();
    for (const auto& item : cases) {
        server.answer("/v1/device/code", item.answer);
        model->startSignIn();
        // Checked before the main queue is run again: the state changes inside startSignIn()
        // itself.
        EXPECT_EQ(model->deviceLoginState(), State::requesting());
        ASSERT_TRUE(stateIs(Kind::failed)) << item.what;
        EXPECT_EQ(model->deviceLoginState().message, item.message) << item.what;
        EXPECT_FALSE(model->deviceChallenge()) << item.what;
        EXPECT_FALSE(model->hasDevicePollTask()) << item.what;
    }
    const auto requests = server.requests("/v1/device/code");
    EXPECT_EQ(requests.back().body, R"({"client_name":"Tessra on )" + AccountService::localDeviceName() + "\"}");
    EXPECT_FALSE(std::filesystem::exists(account().accountFileURL()));
    EXPECT_TRUE(toasts.empty());
}

// Walks one model through four refreshes: a success, a server error, a lost session and no session
// at all. The callback fires in all four, whatever the outcome.
TEST_F(AccountModelTest, RefreshReadsTheProfileKeepsItOnAFailureAndForgetsItWhenTheSessionWent)
{
    // A session stored by an earlier run is the user at creation.
    {
        // Uses the same data folder as the model will. The block ends this client before start()
        // creates the model.
        AccountService earlier(PluginPaths(home / "data"), server.baseURL());
        server.answerOnce("/v1/device/token", tokenAnswer());
        ASSERT_NO_THROW((void)earlier.pollDeviceToken("dc"));
    }
    start();
    ASSERT_TRUE(model->accountUser());
    EXPECT_EQ(model->accountUser()->displayName, "阿明");
    EXPECT_FALSE(model->accountProfile());

    HeldAnswer held;
    // Held, because the loading state could otherwise be over before it was seen.
    server.answer("/v1/me", held.handler());
    bool refreshed = false;
    model->refreshAccount([&] { refreshed = true; });
    ASSERT_TRUE(becomes([&] { return model->accountLoading(); }));
    held.give(profileAnswer("新名字"));
    ASSERT_TRUE(becomes([&] { return refreshed; }));
    EXPECT_FALSE(model->accountLoading());
    EXPECT_EQ(model->accountUser()->displayName, "新名字");
    EXPECT_EQ(model->accountProfile()->user, *model->accountUser());

    // A failure keeps what is shown while the session stays.
    server.answer("/v1/me", LoopbackAnswer::json(503, R"({"message":"维护中"})"));
    refreshed = false;
    model->refreshAccount([&] { refreshed = true; });
    ASSERT_TRUE(becomes([&] { return refreshed; }));
    EXPECT_EQ(model->accountUser()->displayName, "新名字");
    EXPECT_EQ(toasts.back(), (ShownToast{TessraToast::Style::error, "操作失败：维护中"}));

    // A refused token refresh signs the client out: the user goes too.
    server.answer("/v1/me", LoopbackAnswer::json(401, "{}"));
    // The 401 on the profile makes the client try a token refresh; refusing that too ends the
    // session. The 503 above did not.
    server.answer("/v1/auth/refresh", LoopbackAnswer::json(401, "{}"));
    refreshed = false;
    model->refreshAccount([&] { refreshed = true; });
    ASSERT_TRUE(becomes([&] { return refreshed; }));
    EXPECT_FALSE(model->accountUser());
    EXPECT_FALSE(model->accountProfile());
    EXPECT_FALSE(model->accountLoading());

    // Without a session nothing is asked.
    const std::size_t asked = server.requests("/v1/me").size();
    refreshed = false;
    model->refreshAccount([&] { refreshed = true; });
    EXPECT_FALSE(model->accountLoading());
    ASSERT_TRUE(becomes([&] { return refreshed; }));
    EXPECT_EQ(server.requests("/v1/me").size(), asked);
    EXPECT_FALSE(model->accountLoading());
}

TEST_F(AccountModelTest, SignOutForgetsTheSessionAndAProfileLoadedBeforeIt)
{
    {
        AccountService earlier(PluginPaths(home / "data"), server.baseURL());
        server.answerOnce("/v1/device/token", tokenAnswer());
        ASSERT_NO_THROW((void)earlier.pollDeviceToken("dc"));
    }
    start();
    HeldAnswer held;
    server.answer("/v1/me", held.handler());
    bool refreshed = false;
    model->refreshAccount([&] { refreshed = true; });
    // The sign-out has to come after the request is at the server, or there might be no old answer
    // to drop.
    ASSERT_TRUE(becomes([&] { return server.requests("/v1/me").size() == 1; }));
    model->signOut();
    EXPECT_FALSE(model->accountUser());
    held.give(profileAnswer());
    // `pollsDelivered()` counts token polls only, so here the refresh callback is the sign that
    // the late profile was handled.
    ASSERT_TRUE(becomes([&] { return refreshed; }));
    EXPECT_FALSE(model->accountUser()) << "the old session's profile is not shown";
    EXPECT_FALSE(model->accountProfile());
    EXPECT_FALSE(model->accountLoading());
    ASSERT_TRUE(becomes([&] { return !account().isSignedIn(); }));
    EXPECT_FALSE(std::filesystem::exists(account().accountFileURL()));
    EXPECT_EQ(toasts, (std::vector<ShownToast>{{TessraToast::Style::success, "已退出登录"}}));
}

} // namespace
} // namespace tessra::test
