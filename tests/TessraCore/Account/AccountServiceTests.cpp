#include "TessraCore/Account/AccountService.h"

#include "Platform/Http/HttpError.h"
#include "TessraCore/Account/DeviceLoginError.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/TessraError.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/RawReplyServer.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace tessra {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::LoopbackAnswer;
using test::LoopbackRequest;
using test::LoopbackServer;

constexpr auto kUserJSON = R"({"id":"u1","email":"a@tessra.cn","display_name":"阿明","role":"user","status":"active","created_at":"2024-05-01T08:00:00Z"})";

std::string authJSON(const std::string& access, const std::string& refresh, std::int64_t expiresIn)
{
    return R"({"access_token":")" + access + R"(","refresh_token":")" + refresh
        + R"(","token_type":"bearer","expires_in":)" + std::to_string(expiresIn) + R"(,"user":)" + kUserJSON + "}";
}

std::string profileJSON(const std::string& displayName)
{
    Json user = Json::parse(kUserJSON);
    user["display_name"] = displayName;
    return Json{{"user", user}, {"plan", "pro"}}.dump();
}

/// The text of what `call` throws; "<none>" when it returns.
std::string errorText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "<none>";
}

mode_t modeOf(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

/// True when `file` holds a token while others may read it; mode and bytes come from one
/// descriptor, so a file replaced meanwhile cannot mislead the check.
bool holdsTokensOpenly(const fs::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info {};
    std::string bytes(4096, '\0');
    const bool readable = ::fstat(descriptor, &info) == 0;
    const ssize_t count = ::read(descriptor, bytes.data(), bytes.size());
    ::close(descriptor);
    bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return readable && (info.st_mode & 07777) != 0600 && bytes.find("access-") != std::string::npos;
}

class AccountServiceTest : public testing::Test {
protected:
    /// A base address with a path: every request must still go to /v1 at its host.
    [[nodiscard]] std::string base() const { return server.baseURL() + "/api"; }
    [[nodiscard]] AccountService makeService() const { return AccountService(paths, base()); }

    /// Signs in through a successful poll whose token lives `expiresIn` seconds.
    void signIn(AccountService& service, const std::string& access = "access-1",
                const std::string& refresh = "refresh-1", std::int64_t expiresIn = 3600)
    {
        server.answerOnce("/v1/device/token", LoopbackAnswer::json(200, authJSON(access, refresh, expiresIn)));
        static_cast<void>(service.pollDeviceToken("device-code"));
        ASSERT_TRUE(service.isSignedIn());
    }

    /// Answers the profile with 200 for `token` and 401 for any other bearer.
    void acceptOnly(const std::string& token)
    {
        server.answer("/v1/me", [token](const LoopbackRequest& request) {
            return request.header("Authorization") == "Bearer " + token ? LoopbackAnswer::json(200, profileJSON("新名字"))
                                                                        : LoopbackAnswer::json(401, R"({"code":"UNAUTHORIZED"})");
        });
    }

    test::TemporaryDirectory root;
    PluginPaths paths{root.path()};
    LoopbackServer server;
};

TEST_F(AccountServiceTest, DeviceCodeSignInSendsTheServiceItsKeysAndStoresThePrivateSession)
{
    AccountService service = makeService();
    server.answer("/v1/device/code",
                  LoopbackAnswer::json(200, R"({"device_code":"dc-1","user_code":"ABCD","verification_uri":"https://t.cn/d",
                                               "verification_uri_complete":"https://t.cn/d?c=ABCD","expires_in":600,"interval":5})"));
    const DeviceCodeChallenge challenge = service.startDeviceCode("Tessra on studio");
    EXPECT_EQ(challenge.deviceCode, "dc-1");
    EXPECT_EQ(challenge.interval, 5);
    EXPECT_FALSE(service.isSignedIn());

    server.answer("/v1/device/token", LoopbackAnswer::json(200, authJSON("access-1", "refresh-1", 3600)));
    const AuthResult result = service.pollDeviceToken("dc-1");
    EXPECT_EQ(result.accessToken, "access-1");
    EXPECT_TRUE(service.isSignedIn());
    EXPECT_EQ(service.currentUser()->displayName, "阿明");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2U);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/v1/device/code", R"({"client_name":"Tessra on studio"})"},
        {"/v1/device/token", R"({"deviceCode":"dc-1"})"},
    };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(requests[index].method, "POST");
        EXPECT_EQ(requests[index].target, expected[index].first);
        EXPECT_EQ(requests[index].body, expected[index].second);
        EXPECT_EQ(requests[index].header("Accept"), "application/json");
        EXPECT_EQ(requests[index].header("Content-Type"), "application/json");
        EXPECT_FALSE(requests[index].header("Authorization"));
    }

    const fs::path file = root / "Config/account.json";
    EXPECT_EQ(service.accountFileURL(), file);
    EXPECT_EQ(modeOf(file), 0600U);
    const std::string text = test::readFile(file);
    EXPECT_LT(text.find("\"accessToken\""), text.find("\"expiresAt\""));
    EXPECT_LT(text.find("\"tokenType\""), text.find("\"user\""));
    // A new service starts signed in from the file.
    const AccountService again = makeService();
    EXPECT_TRUE(again.isSignedIn());
    EXPECT_EQ(again.currentUser(), service.currentUser());
}

TEST_F(AccountServiceTest, FailingRepliesGiveTheServiceMessageOrTheStatus)
{
    const std::vector<std::tuple<int, std::string, std::string>> cases = {
        {500, "<html>oops</html>", "操作失败：HTTP 500"},
        {400, R"({"code":"BAD","message":"名称无效"})", "操作失败：名称无效"},
        {400, R"({"message":["a","b","c"]})", "操作失败：a；b；c"},
        {422, R"({"message":["a",1]})", "操作失败：HTTP 422"},
        {409, R"({"message":{"text":"x"}})", "操作失败：HTTP 409"},
        {429, R"(["not","an","object"])", "操作失败：HTTP 429"},
        {401, R"({"message":"ignored"})", "操作失败：登录已过期，请重新登录"},
        {200, R"({"device_code":"dc"})", "操作失败：响应解析失败：缺少键 \"user_code\""},
    };
    AccountService service = makeService();
    for (const auto& [status, body, message] : cases) {
        server.answer("/v1/device/code", LoopbackAnswer::json(status, body));
        EXPECT_EQ(errorText([&] { static_cast<void>(service.startDeviceCode("c")); }), message) << body;
    }
    // The same mapping for the authorised calls.
    signIn(service);
    server.answer("/v1/me", LoopbackAnswer::json(503, R"({"message":"维护中"})"));
    EXPECT_EQ(errorText([&] { static_cast<void>(service.loadProfile()); }), "操作失败：维护中");
    server.answer("/v1/plugins/a/versions/1/download-token", LoopbackAnswer::json(404, "{}"));
    EXPECT_EQ(errorText([&] { static_cast<void>(service.downloadURL("a", "1")); }), "操作失败：HTTP 404");
}

TEST_F(AccountServiceTest, AReplyThatIsNotHttpIsAnInvalidServerResponse)
{
    const test::RawReplyServer raw("SSH-2.0-OpenSSH_9.2\r\n");
    AccountService service(paths, raw.url("/api"));
    const std::string invalid = TessraError::operationFailed("服务端返回了无效响应").description();
    EXPECT_EQ(errorText([&] { (void)service.startDeviceCode("Tessra on studio"); }), invalid);
    EXPECT_EQ(errorText([&] { (void)service.pollDeviceToken("dc-1"); }), invalid);
    EXPECT_FALSE(service.isSignedIn());

    // Signed in against the real server, then the same session talks to the raw one.
    AccountService signedIn = makeService();
    signIn(signedIn);
    AccountService stranger(paths, raw.url("/api"));
    ASSERT_TRUE(stranger.isSignedIn());
    EXPECT_EQ(errorText([&] { (void)stranger.loadProfile(); }), invalid);
    EXPECT_EQ(errorText([&] { (void)stranger.downloadURL("p", "1.0.0"); }), invalid);
    EXPECT_TRUE(stranger.isSignedIn());
}

TEST_F(AccountServiceTest, PollAnswersMapToDeviceLoginErrors)
{
    const std::vector<std::tuple<int, std::string, DeviceLoginError>> cases = {
        {400, R"({"code":"AUTHORIZATION_PENDING","message":"m"})", DeviceLoginError::authorizationPending()},
        {400, R"({"code":"SLOW_DOWN"})", DeviceLoginError::slowDown()},
        {400, R"({"code":"EXPIRED_TOKEN"})", DeviceLoginError::expired()},
        {403, R"({"code":"ACCESS_DENIED"})", DeviceLoginError::accessDenied()},
        {400, R"({"code":"slow_down","message":"太快了"})", DeviceLoginError::failed("太快了")},
        {400, R"({"code":"slow_down"})", DeviceLoginError::failed("HTTP 400")},
        {401, "", DeviceLoginError::failed("HTTP 401")},
        {500, R"({"message":["x","y"]})", DeviceLoginError::failed("x；y")},
    };
    AccountService service = makeService();
    for (const auto& [status, body, expected] : cases) {
        server.answer("/v1/device/token", LoopbackAnswer::json(status, body));
        try {
            static_cast<void>(service.pollDeviceToken("dc"));
            ADD_FAILURE() << "the poll succeeded: " << body;
        } catch (const DeviceLoginError& error) {
            EXPECT_EQ(error, expected) << body;
        }
        EXPECT_FALSE(service.isSignedIn());
    }
    EXPECT_FALSE(fs::exists(service.accountFileURL()));
}

TEST_F(AccountServiceTest, UndecodableTokenReplyStoresNothingAndQuotesNoToken)
{
    AccountService service = makeService();
    for (const std::string body : {R"({"access_token":"secret-access","refresh_token":"secret-refresh")",
                                   R"({"access_token":"secret-access","refresh_token":"secret-refresh","token_type":"b","expires_in":1})"}) {
        server.answer("/v1/device/token", LoopbackAnswer::json(200, body));
        try {
            static_cast<void>(service.pollDeviceToken("dc"));
            ADD_FAILURE() << "the poll succeeded";
        } catch (const TessraError& error) {
            EXPECT_TRUE(error.message().starts_with("响应解析失败：")) << error.message();
            EXPECT_EQ(error.description().find("secret"), std::string::npos) << error.description();
        }
        EXPECT_FALSE(service.isSignedIn());
    }
}

TEST_F(AccountServiceTest, ProfileIsAuthorisedCachedAndWrittenIntoTheSession)
{
    AccountService service = makeService();
    signIn(service, "access-1");
    acceptOnly("access-1");
    const AccountProfile profile = service.loadProfile();
    EXPECT_EQ(profile.user.displayName, "新名字");
    EXPECT_EQ(service.profile(), profile);
    EXPECT_EQ(service.currentUser()->displayName, "新名字");
    EXPECT_EQ(makeService().currentUser()->displayName, "新名字");

    const auto request = server.requests("/v1/me").back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/v1/me");
    EXPECT_EQ(request.header("Authorization"), "Bearer access-1");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_FALSE(request.header("Content-Type"));
    EXPECT_TRUE(request.body.empty());
}

TEST_F(AccountServiceTest, TokenCloseToExpiryIsRefreshedFirst)
{
    // {lifetime in seconds, whether a refresh must come first}
    for (const auto& [lifetime, refreshes] : std::vector<std::pair<int, bool>>{{61, false}, {60, true}, {0, true}, {-5, true}}) {
        AccountService service = makeService();
        signIn(service, "old-access", "refresh-" + std::to_string(lifetime), lifetime);
        server.answer("/v1/auth/refresh", LoopbackAnswer::json(200, authJSON("new-access", "new-refresh", 3600)));
        acceptOnly(refreshes ? "new-access" : "old-access");
        const auto before = server.requests("/v1/auth/refresh").size();
        EXPECT_NO_THROW(static_cast<void>(service.loadProfile())) << lifetime;
        const auto refreshCalls = server.requests("/v1/auth/refresh");
        ASSERT_EQ(refreshCalls.size() - before, refreshes ? 1U : 0U) << lifetime;
        if (refreshes) {
            EXPECT_EQ(refreshCalls.back().body, R"({"refreshToken":"refresh-)" + std::to_string(lifetime) + R"("})");
            EXPECT_FALSE(refreshCalls.back().header("Authorization"));
            EXPECT_EQ(JSONCoding::read<StoredAccountSession>(service.accountFileURL()).refreshToken, "new-refresh");
        }
        service.signOut();
    }
}

TEST_F(AccountServiceTest, ConcurrentCallsShareOneRefresh)
{
    AccountService service = makeService();
    signIn(service, "old-access", "refresh-1", 0);
    LoopbackAnswer slowRefresh = LoopbackAnswer::json(200, authJSON("new-access", "refresh-2", 3600));
    slowRefresh.delay = 300ms;
    server.answer("/v1/auth/refresh", slowRefresh);
    acceptOnly("new-access");

    std::vector<std::jthread> callers;
    std::atomic<int> succeeded = 0;
    for (int index = 0; index < 4; ++index) {
        callers.emplace_back([&] {
            if (errorText([&] { static_cast<void>(service.loadProfile()); }) == "<none>")
                ++succeeded;
        });
    }
    callers.clear();
    EXPECT_EQ(succeeded, 4);
    EXPECT_EQ(server.requests("/v1/auth/refresh").size(), 1U);
    for (const auto& request : server.requests("/v1/me"))
        EXPECT_EQ(request.header("Authorization"), "Bearer new-access");

    // The shared refresh is over: the next expired token starts a new exchange.
    signIn(service, "old-access-2", "refresh-3", 0);
    server.answer("/v1/auth/refresh", LoopbackAnswer::json(200, authJSON("new-access", "refresh-4", 3600)));
    EXPECT_NO_THROW(static_cast<void>(service.loadProfile()));
    EXPECT_EQ(server.requests("/v1/auth/refresh").size(), 2U);
}

TEST_F(AccountServiceTest, SecondUnauthorisedAnswerFailsAfterOneRefresh)
{
    AccountService service = makeService();
    signIn(service, "access-1");
    server.answer("/v1/me", LoopbackAnswer::json(401, R"({"message":"no"})"));
    server.answer("/v1/auth/refresh", LoopbackAnswer::json(200, authJSON("access-2", "refresh-2", 3600)));
    EXPECT_EQ(errorText([&] { static_cast<void>(service.loadProfile()); }), "操作失败：登录已过期，请重新登录");
    EXPECT_EQ(server.requests("/v1/auth/refresh").size(), 1U);
    const auto profileCalls = server.requests("/v1/me");
    ASSERT_EQ(profileCalls.size(), 2U);
    EXPECT_EQ(profileCalls[0].header("Authorization"), "Bearer access-1");
    EXPECT_EQ(profileCalls[1].header("Authorization"), "Bearer access-2");
    EXPECT_TRUE(service.isSignedIn());
}

TEST_F(AccountServiceTest, RefreshOutcomesDecideWhetherTheUserStaysSignedIn)
{
    struct Case {
        LoopbackAnswer refreshAnswer;
        std::string message;
        bool staysSignedIn;
    };
    LoopbackAnswer dropped = LoopbackAnswer::json(200, authJSON("x", "y", 1));
    dropped.dropAfterBytes = 3;
    const std::vector<Case> cases = {
        {LoopbackAnswer::json(401, R"({"message":"令牌无效"})"), "操作失败：登录已过期，请重新登录", false},
        {LoopbackAnswer::json(403, R"({"message":"账号已停用"})"), "操作失败：账号已停用", false},
        {LoopbackAnswer::json(500, "down"), "操作失败：HTTP 500", true},
        {LoopbackAnswer::json(200, "{}"), "操作失败：网络异常，请稍后重试：操作失败：响应解析失败：缺少键 \"access_token\"", true},
        {dropped, "操作失败：网络异常，请稍后重试：网络连接已中断（127.0.0.1:" + std::to_string(server.port()) + "）", true},
    };
    for (const auto& [answer, message, staysSignedIn] : cases) {
        AccountService service = makeService();
        signIn(service, "access-1", "refresh-1", 10);
        server.answer("/v1/auth/refresh", answer);
        EXPECT_EQ(errorText([&] { static_cast<void>(service.loadProfile()); }), message);
        EXPECT_EQ(service.isSignedIn(), staysSignedIn) << message;
        EXPECT_EQ(fs::exists(service.accountFileURL()), staysSignedIn) << message;
    }
}

TEST_F(AccountServiceTest, AuthorisedCallsWhileSignedOutSendNothing)
{
    AccountService service = makeService();
    EXPECT_EQ(errorText([&] { static_cast<void>(service.loadProfile()); }),
              "操作失败：网络异常，请稍后重试：操作失败：未登录");
    EXPECT_EQ(errorText([&] { static_cast<void>(service.downloadURL("a", "1.0.0")); }),
              "操作失败：请先登录 Tessra 账号后再下载插件");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AccountServiceTest, SignOutForgetsEverythingLocallyAndRemovesTheFile)
{
    AccountService service = makeService();
    signIn(service);
    acceptOnly("access-1");
    static_cast<void>(service.loadProfile());
    const auto sent = server.requests().size();
    service.signOut();
    EXPECT_FALSE(service.isSignedIn());
    EXPECT_FALSE(service.currentUser());
    EXPECT_FALSE(service.profile());
    EXPECT_FALSE(fs::exists(service.accountFileURL()));
    EXPECT_EQ(server.requests().size(), sent);
    service.signOut(); // a missing file is fine
    EXPECT_FALSE(makeService().isSignedIn());
}

TEST_F(AccountServiceTest, RefreshAnsweredAfterSignOutLeavesTheUserSignedOut)
{
    AccountService service = makeService();
    signIn(service, "old-access", "refresh-1", 0);
    LoopbackAnswer late = LoopbackAnswer::json(200, authJSON("late-access", "late-refresh", 3600));
    late.delay = 400ms;
    server.answer("/v1/auth/refresh", late);
    acceptOnly("late-access");

    std::string message;
    std::jthread caller([&] { message = errorText([&] { static_cast<void>(service.loadProfile()); }); });
    ASSERT_TRUE(server.awaitRequest("/v1/auth/refresh"));
    service.signOut();
    caller.join();

    EXPECT_EQ(message, "操作失败：网络异常，请稍后重试：操作失败：未登录");
    EXPECT_FALSE(service.isSignedIn());
    EXPECT_FALSE(service.profile());
    EXPECT_FALSE(fs::exists(service.accountFileURL()));
    EXPECT_TRUE(server.requests("/v1/me").empty()) << "the late token was used";
    EXPECT_FALSE(makeService().isSignedIn());
}

TEST_F(AccountServiceTest, RefusedRefreshOfAnOldSessionKeepsTheNewOne)
{
    AccountService service = makeService();
    signIn(service, "old-access", "old-refresh", 0);
    LoopbackAnswer lateRefusal = LoopbackAnswer::json(401, R"({"message":"令牌无效"})");
    lateRefusal.delay = 400ms;
    server.answer("/v1/auth/refresh", lateRefusal);

    std::jthread caller([&] { static_cast<void>(errorText([&] { static_cast<void>(service.loadProfile()); })); });
    ASSERT_TRUE(server.awaitRequest("/v1/auth/refresh"));
    service.signOut();
    signIn(service, "new-access", "new-refresh", 3600);
    caller.join();

    EXPECT_TRUE(service.isSignedIn());
    EXPECT_EQ(JSONCoding::read<StoredAccountSession>(service.accountFileURL()).accessToken, "new-access");
}

TEST_F(AccountServiceTest, PollAnsweredAfterSignOutStoresNoSession)
{
    AccountService service = makeService();
    LoopbackAnswer late = LoopbackAnswer::json(200, authJSON("access-1", "refresh-1", 3600));
    late.delay = 400ms;
    server.answer("/v1/device/token", late);

    std::jthread canceller([&] {
        ASSERT_TRUE(server.awaitRequest("/v1/device/token"));
        service.signOut();
    });
    try {
        static_cast<void>(service.pollDeviceToken("dc"));
        ADD_FAILURE() << "the poll stored a session after sign-out";
    } catch (const TessraError& error) {
        EXPECT_EQ(error.errorCase(), TessraError::Case::cancelled);
    }
    canceller.join();
    EXPECT_FALSE(service.isSignedIn());
    EXPECT_FALSE(fs::exists(service.accountFileURL()));
}

TEST_F(AccountServiceTest, SessionFileIsPrivateAtEveryMoment)
{
    const mode_t previous = ::umask(0);
    // An old file readable by others goes: the new tokens never land in it.
    test::writeFile(root / "Config/account.json", R"({"accessToken":"stale-token"})");
    fs::permissions(root / "Config/account.json", fs::perms(0644));
    AccountService service = makeService();
    EXPECT_FALSE(service.isSignedIn());

    std::atomic<bool> writing = true;
    std::atomic<int> looks = 0;
    std::vector<std::string> exposed;
    std::jthread watcher([&] {
        while (writing) {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(root / "Config", ignored)) {
                if (holdsTokensOpenly(entry.path()))
                    exposed.push_back(entry.path().filename().string());
                ++looks;
            }
        }
    });
    signIn(service, "access-1", "refresh-1", 0);
    server.answer("/v1/auth/refresh", LoopbackAnswer::json(200, authJSON("access-2", "refresh-2", 0)));
    server.answer("/v1/me", LoopbackAnswer::json(200, profileJSON("新名字")));
    std::vector<std::jthread> writers;
    for (int index = 0; index < 4; ++index) {
        writers.emplace_back([&] {
            for (int round = 0; round < 20; ++round)
                static_cast<void>(errorText([&] { static_cast<void>(service.loadProfile()); }));
        });
    }
    writers.clear();
    writing = false;
    watcher.join();
    ::umask(previous);

    EXPECT_GT(looks, 0);
    EXPECT_TRUE(exposed.empty()) << exposed.front();
    EXPECT_EQ(modeOf(service.accountFileURL()), 0600U);
    EXPECT_GT(server.requests("/v1/auth/refresh").size(), 1U);
}

TEST_F(AccountServiceTest, DownloadAddressEscapesTheSegmentsAndResolvesThePath)
{
    AccountService service = makeService();
    signIn(service, "access-1");
    const std::string tokenPath = "/v1/plugins/cn%2Etessra%2Edemo%2D1/versions/1%2E2%2E0/download-token";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/files/p.zip?sig=a%2Fb", server.url("/files/p.zip?sig=a%2Fb")},
        {"files/p.zip", server.url("/files/p.zip")},
        {"https://cdn.tessra.cn/p/1.2.0.tpp?t=x", "https://cdn.tessra.cn/p/1.2.0.tpp?t=x"},
    };
    for (const auto& [downloadPath, expected] : cases) {
        server.answer(tokenPath,
                      LoopbackAnswer::json(200, Json{{"download_token", "t"}, {"expires_at", "soon"},
                                                     {"download_path", downloadPath}}.dump()));
        EXPECT_EQ(service.downloadURL("cn.tessra.demo-1", "1.2.0"), expected);
    }
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, tokenPath);
    EXPECT_EQ(request.header("Authorization"), "Bearer access-1");
    EXPECT_EQ(request.header("Content-Length"), "0");
    EXPECT_FALSE(request.header("Content-Type"));

    server.answer("/v1/plugins/%E6%8F%92%E4%BB%B6/versions/1%2B2/download-token",
                  LoopbackAnswer::json(200, R"({"download_token":"t","expires_at":"e","download_path":"/x"})"));
    EXPECT_EQ(service.downloadURL("插件", "1+2"), server.url("/x"));

    server.answer(tokenPath, LoopbackAnswer::json(200, R"({"download_token":"t","expires_at":"e","download_path":"a b?token=secret"})"));
    EXPECT_EQ(errorText([&] { static_cast<void>(service.downloadURL("cn.tessra.demo-1", "1.2.0")); }),
              "操作失败：下载地址无效：a b");
}

TEST_F(AccountServiceTest, StoredSessionsAtStartUp)
{
    const fs::path file = root / "Config/account.json";
    // An expired session still starts signed in; the first authorised call refreshes it.
    const StoredAccountSession expired("old-access", "refresh-1", "bearer", std::chrono::system_clock::now() - 24h,
                                       json::decode<AccountUser>(Json::parse(kUserJSON)));
    JSONCoding::write(expired, file, true, 0600);
    AccountService service = makeService();
    EXPECT_TRUE(service.isSignedIn());
    server.answer("/v1/auth/refresh", LoopbackAnswer::json(200, authJSON("new-access", "refresh-2", 3600)));
    acceptOnly("new-access");
    EXPECT_NO_THROW(static_cast<void>(service.loadProfile()));
    EXPECT_EQ(server.requests("/v1/auth/refresh").size(), 1U);

    // A damaged file, or one whose user has camelCase keys, means signed out; it stays until sign-out.
    Json camel = json::encode(expired);
    camel["user"]["displayName"] = camel["user"]["display_name"];
    camel["user"].erase("display_name");
    for (const std::string& text : {std::string("{not json"), camel.dump(), std::string()}) {
        test::writeFile(file, text);
        AccountService damaged = makeService();
        EXPECT_FALSE(damaged.isSignedIn()) << text;
        EXPECT_TRUE(fs::exists(file));
        damaged.signOut();
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST(AccountServiceBaseAddress, FirstUsableSourceWins)
{
    const std::string builtIn(TessraBuildInfo::defaultAPIBase());
    const Json plist = {{"TessraAPIBaseURL", "https://plist.tessra.cn"}};
    const std::vector<std::tuple<std::map<std::string, std::string>, Json, std::string>> cases = {
        {{{"TESSRA_API_BASE", "http://127.0.0.1:9/api"}}, plist, "http://127.0.0.1:9/api"},
        {{{"TESSRA_API_BASE", " https://spaced.cn"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", ""}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "not a url"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "HTTPS://Upper.tessra.cn:8443"}}, plist, "HTTPS://Upper.tessra.cn:8443"},
        {{{"TESSRA_API_BASE", "http://[::1]:8080/api"}}, plist, "http://[::1]:8080/api"},
        // Not an absolute http(s) address with a host: the next source decides.
        {{{"TESSRA_API_BASE", "foo"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "/v1"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "http://[::1"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "http://"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "http://:8080"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "https://user@"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "http://host:80x"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "ftp://files.tessra.cn"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "file:///etc"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "mailto:a@tessra.cn"}}, plist, "https://plist.tessra.cn"},
        {{{"TESSRA_API_BASE", "foo"}}, Json{{"TessraAPIBaseURL", "bar"}}, builtIn},
        {{{"TESSRA_API_BASE", "foo"}}, Json{{"TessraAPIBaseURL", "http://[::1"}}, builtIn},
        {{}, plist, "https://plist.tessra.cn"},
        {{}, Json{{"TessraAPIBaseURL", 42}}, builtIn},
        {{}, Json{{"TessraAPIBaseURL", "has space"}}, builtIn},
        {{}, Json::object(), builtIn},
    };
    for (const auto& [environment, info, expected] : cases)
        EXPECT_EQ(AccountService::defaultBaseURL(environment, info), expected) << info.dump();
}

TEST(AccountServiceDeviceName, HostNameWithoutLocalSuffix)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"studio.local", "studio"}, {"", "Mac"}, {".local", ""}, {"build-box", "build-box"},
        {"a.local.lan", "a.local.lan"}, {"studio.LOCAL", "studio.LOCAL"},
    };
    for (const auto& [hostName, expected] : cases)
        EXPECT_EQ(AccountService::localDeviceName(hostName), expected) << hostName;
    EXPECT_FALSE(AccountService::localDeviceName().empty());
}

} // namespace
} // namespace tessra
