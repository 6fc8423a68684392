#include "Platform/Http/HttpClient.h"

#include "Platform/Http/HttpError.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/RawReplyServer.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <stop_token>
#include <sys/stat.h>
#include <thread>

namespace tessra {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::LoopbackAnswer;
using test::LoopbackServer;

constexpr HttpClient::Timeouts kRelaxed{20s, 120s};

HttpRequest get(std::string url)
{
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpError::Kind failureKind(const HttpClient& client, const HttpRequest& request)
{
    try {
        static_cast<void>(client.send(request));
    } catch (const HttpError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "the request succeeded";
    return HttpError::Kind::failed;
}

std::string gzipped(const std::string& text)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string output(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

std::vector<fs::path> entries(const fs::path& folder)
{
    return {fs::directory_iterator(folder), fs::directory_iterator()};
}

TEST(HttpClient, SendsMethodTargetHeadersAndBodyAsGiven)
{
    LoopbackServer server;
    server.answer("/v1/items/a%2Eb", LoopbackAnswer::json(201, R"({"ok":true})"));
    const HttpClient client(kRelaxed);
    for (const std::string method : {"GET", "POST", "PUT", "DELETE", "PATCH"}) {
        HttpRequest request = get(server.url("/v1/items/a%2Eb?q=1%202&x=%2F"));
        request.method = method;
        request.headers = {{"Accept", "application/json"}, {"X-Trace", "abc"}};
        if (method != "GET")
            request.body = R"({"k":"v"})";
        const HttpResponse response = client.send(request);
        EXPECT_EQ(response.status, 201) << method;
        EXPECT_EQ(response.body, R"({"ok":true})") << method;
        EXPECT_EQ(response.headers.value("content-type"), "application/json") << method;
        EXPECT_EQ(response.headers.value("CONTENT-TYPE"), "application/json") << method;

        const auto logged = server.requests().back();
        EXPECT_EQ(logged.method, method);
        EXPECT_EQ(logged.target, "/v1/items/a%2Eb?q=1%202&x=%2F");
        EXPECT_EQ(logged.header("accept"), "application/json");
        EXPECT_EQ(logged.header("x-trace"), "abc");
        EXPECT_EQ(logged.body, request.body);
    }
}

TEST(HttpClient, PostWithoutBodyCarriesNoContentTypeAndDoesNotWaitForContinue)
{
    LoopbackServer server;
    server.answer("/token", LoopbackAnswer::json(200, "{}"));
    const HttpClient client(kRelaxed);
    HttpRequest request = get(server.url("/token"));
    request.method = "POST";
    EXPECT_EQ(client.send(request).status, 200);
    HttpRequest large = request;
    large.body = std::string(2 * 1024 * 1024, 'x');
    large.headers = {{"Content-Type", "application/json"}};
    EXPECT_EQ(client.send(large).status, 200);

    const auto logged = server.requests();
    ASSERT_EQ(logged.size(), 2U);
    EXPECT_EQ(logged[0].header("Content-Length"), "0");
    EXPECT_FALSE(logged[0].header("Content-Type"));
    EXPECT_FALSE(logged[1].header("Expect"));
    EXPECT_EQ(logged[1].header("Content-Type"), "application/json");
    EXPECT_EQ(logged[1].body.size(), large.body.size());
}

TEST(HttpClient, ReturnsEveryStatusAsAnAnswer)
{
    LoopbackServer server;
    const HttpClient client(kRelaxed);
    for (const int status : {200, 204, 400, 401, 403, 404, 429, 500, 503}) {
        server.answer("/s", LoopbackAnswer::json(status, status == 204 ? "" : R"({"code":"X"})"));
        const HttpResponse response = client.send(get(server.url("/s")));
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.body, status == 204 ? "" : R"({"code":"X"})") << status;
    }
    EXPECT_EQ(client.send(get(server.url("/unscripted"))).status, 404);
}

TEST(HttpClient, FollowsRedirectsAndKeepsOnlyTheFinalHeaders)
{
    LoopbackServer server;
    LoopbackAnswer first = LoopbackAnswer::redirect("/second?step=2", 301);
    first.headers.emplace_back("X-Hop", "first");
    server.answer("/first", first);
    server.answer("/second", LoopbackAnswer::redirect(server.url("/final"), 307));
    LoopbackAnswer final = LoopbackAnswer::json(200, "done");
    final.headers.emplace_back("X-Final", "yes");
    server.answer("/final", final);
    const HttpClient client(kRelaxed);

    const HttpResponse response = client.send(get(server.url("/first")));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "done");
    EXPECT_EQ(response.headers.value("X-Final"), "yes");
    EXPECT_FALSE(response.headers.contains("X-Hop"));
    EXPECT_FALSE(response.headers.contains("Location"));
    ASSERT_EQ(server.requests().size(), 3U);
    EXPECT_EQ(server.requests()[1].target, "/second?step=2");

    // A POST answered 303 is fetched again with GET.
    server.answer("/form", LoopbackAnswer::redirect("/final", 303));
    HttpRequest post = get(server.url("/form"));
    post.method = "POST";
    post.body = "a=1";
    EXPECT_EQ(client.send(post).status, 200);
    EXPECT_EQ(server.requests().back().method, "GET");
}

TEST(HttpClient, RefusesRedirectsOutsideHttpAndHttps)
{
    LoopbackServer server;
    const HttpClient client(kRelaxed);
    for (const std::string location : {"file:///etc/passwd", "ftp://127.0.0.1/p.zip", "dict://127.0.0.1:1/x",
                                       "gopher://127.0.0.1/x", "scp://127.0.0.1/x"}) {
        server.answer("/jump", LoopbackAnswer::redirect(location));
        EXPECT_EQ(failureKind(client, get(server.url("/jump"))), HttpError::Kind::redirectRefused) << location;
    }
    server.answer("/loop", LoopbackAnswer::redirect("/loop"));
    EXPECT_EQ(failureKind(client, get(server.url("/loop"))), HttpError::Kind::tooManyRedirects);
}

TEST(HttpClient, AReplyWithoutAStatusLineIsABadResponseNotARefusedRedirect)
{
    const HttpClient client(kRelaxed);
    for (const std::string reply : {"SSH-2.0-OpenSSH_9.2\r\n", "hello\n", "<html>no status line</html>",
                                    "220 mail.example ESMTP\r\n"}) {
        const test::RawReplyServer server(reply);
        EXPECT_EQ(failureKind(client, get(server.url("/v1/me"))), HttpError::Kind::badResponse) << reply;
        const test::TemporaryDirectory folder;
        try {
            static_cast<void>(client.download(get(server.url("/p.zip")), folder.path()));
            ADD_FAILURE() << "downloaded from " << reply;
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), HttpError::Kind::badResponse) << reply;
            EXPECT_EQ(std::string(error.what()), "服务器响应无效（127.0.0.1:" + std::to_string(server.port()) + "）");
        }
        EXPECT_TRUE(entries(folder.path()).empty()) << reply;
    }

    // Redirected to a server that does not speak HTTP: still a bad response.
    const test::RawReplyServer raw("SSH-2.0-OpenSSH_9.2\r\n");
    LoopbackServer server;
    server.answer("/jump", LoopbackAnswer::redirect(raw.url("/landing")));
    EXPECT_EQ(failureKind(client, get(server.url("/jump"))), HttpError::Kind::badResponse);
    EXPECT_EQ(raw.connections(), 1);
}

TEST(HttpClient, KeepsAuthorizationOnTheSameServerOnly)
{
    LoopbackServer origin;
    LoopbackServer other;
    origin.answer("/same", LoopbackAnswer::redirect("/landing"));
    origin.answer("/landing", LoopbackAnswer::json(200, "{}"));
    origin.answer("/away", LoopbackAnswer::redirect(other.url("/landing")));
    other.answer("/landing", LoopbackAnswer::json(200, "{}"));
    const HttpClient client(kRelaxed);

    for (const std::string path : {"/same", "/away"}) {
        HttpRequest request = get(origin.url(path));
        request.headers = {{"Authorization", "Bearer secret-token"}};
        EXPECT_EQ(client.send(request).status, 200);
    }
    ASSERT_EQ(origin.requests("/landing").size(), 1U);
    EXPECT_EQ(origin.requests("/landing")[0].header("Authorization"), "Bearer secret-token");
    ASSERT_EQ(other.requests().size(), 1U);
    EXPECT_FALSE(other.requests()[0].header("Authorization"));
}

TEST(HttpClient, DecodesCompressedContent)
{
    LoopbackServer server;
    const std::string text = std::string(4000, 'a') + "end";
    LoopbackAnswer answer = LoopbackAnswer::bytes(200, gzipped(text));
    answer.headers.emplace_back("Content-Encoding", "gzip");
    server.answer("/z", answer);
    const HttpClient client(kRelaxed);

    EXPECT_EQ(client.send(get(server.url("/z"))).body, text);
    const auto accepted = server.requests()[0].header("Accept-Encoding");
    ASSERT_TRUE(accepted);
    EXPECT_NE(accepted->find("gzip"), std::string::npos);
}

TEST(HttpClient, KeepsNoCookiesAndReadsNoNetrc)
{
    LoopbackServer server;
    LoopbackAnswer cookie = LoopbackAnswer::redirect("/next");
    cookie.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
    server.answer("/start", cookie);
    server.answer("/next", LoopbackAnswer::json(200, "{}"));
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    test::writeFile(fs::path(home) / ".netrc", "machine 127.0.0.1 login user password hunter2\n");
    const HttpClient client(kRelaxed);

    EXPECT_EQ(client.send(get(server.url("/start"))).status, 200);
    EXPECT_EQ(client.send(get(server.url("/next"))).status, 200);
    fs::remove(fs::path(home) / ".netrc");
    for (const auto& request : server.requests()) {
        EXPECT_FALSE(request.header("Cookie")) << request.target;
        EXPECT_FALSE(request.header("Authorization")) << request.target;
    }
}

TEST(HttpClient, IdleLimitIsTheStricterOfClientAndRequest)
{
    LoopbackServer server;
    LoopbackAnswer late = LoopbackAnswer::json(200, "{}");
    late.delay = 3s;
    server.answer("/late", late);

    // The request's own limit tightens the client's...
    HttpRequest strict = get(server.url("/late"));
    strict.timeout = 300ms;
    EXPECT_EQ(failureKind(HttpClient(kRelaxed), strict), HttpError::Kind::timedOut);
    // ...but a longer one never loosens it.
    HttpRequest loose = get(server.url("/late"));
    loose.timeout = 60s;
    EXPECT_EQ(failureKind(HttpClient({300ms, 120s}), loose), HttpError::Kind::timedOut);
}

TEST(HttpClient, SlowTransferStaysAliveWhileBytesFlow)
{
    LoopbackServer server;
    for (const bool chunked : {false, true}) {
        LoopbackAnswer slow = LoopbackAnswer::bytes(200, "0123456789");
        slow.pieceBytes = 1;
        slow.pieceInterval = 150ms; // 1.35 s in all, about three idle limits
        slow.chunked = chunked;
        server.answer("/slow", slow);
        const HttpClient client({500ms, 120s});
        EXPECT_EQ(client.send(get(server.url("/slow"))).body, "0123456789") << chunked;
    }
}

TEST(HttpClient, ResourceLimitBoundsTheWholeTransfer)
{
    LoopbackServer server;
    LoopbackAnswer slow = LoopbackAnswer::bytes(200, std::string(20, 'x'));
    slow.pieceBytes = 1;
    slow.pieceInterval = 100ms;
    server.answer("/slow", slow);
    EXPECT_EQ(failureKind(HttpClient({5s, 600ms}), get(server.url("/slow"))), HttpError::Kind::timedOut);
}

TEST(HttpClient, DroppedConnectionIsATransportError)
{
    LoopbackServer server;
    const HttpClient client(kRelaxed);
    for (const bool chunked : {false, true}) {
        for (const std::size_t after : {0U, 5U}) {
            LoopbackAnswer dropped = LoopbackAnswer::bytes(200, std::string(100, 'x'));
            dropped.chunked = chunked;
            dropped.pieceBytes = 5;
            dropped.dropAfterBytes = after;
            server.answer("/drop", dropped);
            EXPECT_EQ(failureKind(client, get(server.url("/drop"))), HttpError::Kind::connectionLost)
                << chunked << " " << after;
        }
    }
}

TEST(HttpClient, TransportErrorsNameTheHostButNeverThePathOrQuery)
{
    int port = 0;
    {
        const LoopbackServer closed;
        port = closed.port();
    }
    const HttpClient client(kRelaxed);
    try {
        static_cast<void>(client.send(get("http://127.0.0.1:" + std::to_string(port) + "/v1/secret-path?token=hunter2")));
        FAIL() << "a closed port answered";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::cannotConnect);
        const std::string text = error.what();
        EXPECT_NE(text.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << text;
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
        EXPECT_EQ(text.find("secret-path"), std::string::npos) << text;
    }
}

TEST(HttpClient, RefusesAddressesAndFieldsItMustNotSend)
{
    const HttpClient client(kRelaxed);
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "/relative", "not a url", "http://",
                                  "http:///path", ""})
        EXPECT_EQ(failureKind(client, get(url)), HttpError::Kind::unsupportedAddress) << url;

    HttpRequest injected = get("http://127.0.0.1:9/x");
    injected.headers = {{"Authorization", "Bearer a\r\nX-Injected: 1"}};
    EXPECT_EQ(failureKind(client, injected), HttpError::Kind::invalidRequest);
    HttpRequest badName = get("http://127.0.0.1:9/x");
    badName.headers = {{"Bad Name", "v"}};
    EXPECT_EQ(failureKind(client, badName), HttpError::Kind::invalidRequest);
    HttpRequest badMethod = get("http://127.0.0.1:9/x");
    badMethod.method = "GET /other HTTP/1.1\r\n";
    EXPECT_EQ(failureKind(client, badMethod), HttpError::Kind::invalidRequest);
}

TEST(HttpClient, DownloadStreamsIntoAPrivateFileWithProgress)
{
    LoopbackServer server;
    test::TemporaryDirectory folder;
    const std::string payload(64 * 1024 + 7, 'p');
    const HttpClient client(kRelaxed);
    for (const bool chunked : {false, true}) {
        LoopbackAnswer answer = LoopbackAnswer::bytes(200, payload);
        answer.pieceBytes = 16 * 1024;
        answer.chunked = chunked;
        server.answer("/pkg.tpp", answer);
        std::vector<std::pair<std::int64_t, std::int64_t>> reports;
        fs::path kept;
        {
            HttpDownload download = client.download(get(server.url("/pkg.tpp")), folder.path(),
                                                    [&](std::int64_t received, std::int64_t expected) {
                                                        reports.emplace_back(received, expected);
                                                    });
            EXPECT_EQ(download.status(), 200);
            EXPECT_EQ(download.file().parent_path(), folder.path());
            struct stat info {};
            ASSERT_EQ(::stat(download.file().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600U);
            EXPECT_EQ(test::readFile(download.file()), payload);
            kept = download.file();
        }
        EXPECT_FALSE(fs::exists(kept)) << "the file outlived its download";
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().first, static_cast<std::int64_t>(payload.size()));
        for (std::size_t index = 1; index < reports.size(); ++index)
            EXPECT_GT(reports[index].first, reports[index - 1].first);
        for (const auto& report : reports)
            EXPECT_EQ(report.second, chunked ? -1 : static_cast<std::int64_t>(payload.size()));
    }
}

TEST(HttpClient, DownloadKeepsTheBodyOfAFailureAndReleasesOnRequest)
{
    LoopbackServer server;
    test::TemporaryDirectory folder;
    server.answer("/missing", LoopbackAnswer::bytes(404, "  not here \n"));
    const HttpClient client(kRelaxed);
    HttpDownload download = client.download(get(server.url("/missing")), folder.path());
    EXPECT_EQ(download.status(), 404);
    const fs::path released = download.release();
    EXPECT_TRUE(download.file().empty());
    EXPECT_EQ(test::readFile(released), "  not here \n");
    { HttpDownload gone = std::move(download); }
    EXPECT_TRUE(fs::exists(released));
}

TEST(HttpClient, FailedOrCancelledDownloadLeavesNothingBehind)
{
    LoopbackServer server;
    test::TemporaryDirectory folder;
    const HttpClient client(kRelaxed);

    LoopbackAnswer dropped = LoopbackAnswer::bytes(200, std::string(1000, 'x'));
    dropped.dropAfterBytes = 400;
    server.answer("/drop", dropped);
    EXPECT_THROW(static_cast<void>(client.download(get(server.url("/drop")), folder.path())), HttpError);
    EXPECT_TRUE(entries(folder.path()).empty());

    LoopbackAnswer endless = LoopbackAnswer::bytes(200, std::string(1000, 'x'));
    endless.pieceBytes = 10;
    endless.pieceInterval = 50ms;
    server.answer("/slow", endless);
    std::stop_source stop;
    try {
        static_cast<void>(client.download(get(server.url("/slow")), folder.path(),
                                          [&](std::int64_t received, std::int64_t) {
                                              if (received >= 30)
                                                  stop.request_stop();
                                          },
                                          stop.get_token()));
        FAIL() << "the download was not stopped";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    }
    EXPECT_TRUE(entries(folder.path()).empty());

    // A progress callback that throws ends the download with its error.
    server.answer("/ok", LoopbackAnswer::bytes(200, "abc"));
    EXPECT_THROW(static_cast<void>(client.download(get(server.url("/ok")), folder.path(),
                                                   [](std::int64_t, std::int64_t) { throw std::runtime_error("stop"); })),
                 std::runtime_error);
    EXPECT_TRUE(entries(folder.path()).empty());
    EXPECT_THROW(static_cast<void>(client.download(get(server.url("/ok")), folder.path() / "missing")),
                 fs::filesystem_error);
}

TEST(HttpClient, StopFromAnotherThreadEndsAWaitingRequest)
{
    LoopbackServer server;
    LoopbackAnswer late = LoopbackAnswer::json(200, "{}");
    late.delay = 10s;
    server.answer("/late", late);
    const HttpClient client(kRelaxed);
    std::stop_source stop;
    std::jthread stopper([&] {
        EXPECT_TRUE(server.awaitRequest("/late"));
        stop.request_stop();
    });
    try {
        static_cast<void>(client.send(get(server.url("/late")), stop.get_token()));
        FAIL() << "the request was not stopped";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    }
}

} // namespace
} // namespace tessra
