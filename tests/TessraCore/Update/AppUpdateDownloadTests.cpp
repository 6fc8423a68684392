#include "TessraCore/Update/AppUpdateService.h"

#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "Platform/Http/HttpError.h"
#include "TessraCore/Foundation/JSONError.h"
#include "TessraCore/Foundation/PathError.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/Hashing.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/RawReplyServer.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <future>


namespace tessra {
namespace {

namespace fs = std::filesystem;
using test::LoopbackAnswer;
using test::LoopbackServer;

const std::string kReleasePath = "/v1/app/releases/latest";

/// A release record as the service sends it, with the running build (0 outside a bundle)
/// and version as the reference.
Json releaseRecord(const std::string& version, std::int64_t build)
{
    return {{"version", version}, {"build", build}, {"channel", "stable"}, {"min_macos", "14.0"},
            {"size_bytes", 5}, {"sha256", "00"}, {"download_path", "/files/Tessra.dmg"}};
}

AppReleaseInfo release(const std::string& version, std::int64_t build, const std::string& sha256, const std::string& downloadPath)
{
    AppReleaseInfo info = json::decode<AppReleaseInfo>(releaseRecord(version, build));
    info.sha256 = sha256;
    info.downloadPath = downloadPath;
    return info;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

template <class Call>
TessraError tessraErrorOf(Call call)
{
    try {
        call();
    } catch (const TessraError& error) {
        return error;
    }
    ADD_FAILURE() << "no TessraError";
    return TessraError::cancelled();
}

/// Answers that are not HTTP: a broken header, and no status line at all.
constexpr const char* kNotHTTP[] = {"HTTP/1.1 200 OK\r\nnot a header line\r\n\r\n", "SSH-2.0-OpenSSH_9.2\r\n"};

/// A service whose data root and private temporary folder belong to the test.
struct Service {
    test::TemporaryDirectory folder;
    PluginPaths paths {folder / "data"};

    [[nodiscard]] AppUpdateService make(const std::string& baseURL) const
    {
        return AppUpdateService(paths, baseURL, std::nullopt, SealAnchors());
    }

    [[nodiscard]] fs::path target(const std::string& name = "Tessra-2.2.0-45.dmg") const { return paths.downloadsDirectory() / name; }

    [[nodiscard]] static std::vector<fs::path> temporaryFiles()
    {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(PrivateTemporaryDirectory::location(), error))
            files.push_back(entry.path());
        return files;
    }
};

TEST(AppUpdateCheck, AsksForTheChannelAndReturnsOnlyANewerRelease)
{
    LoopbackServer server;
    const Service service;
    const AppUpdateService updates = service.make(server.baseURL());
    const struct {
        const char* what;
        Json record;
        bool offered;
    } cases[] = {
        {"a newer build", releaseRecord("2.0.0", 1), true},
        {"the running release", releaseRecord("2.1.0", 0), false},
        {"an older build", releaseRecord("9.0.0", -1), false},
        {"a newer version of the same build", releaseRecord("2.1.1", 0), true},
    };
    for (const auto& item : cases) {
        server.answer(kReleasePath, LoopbackAnswer::json(200, item.record.dump()));
        const auto offered = updates.checkForUpdate("stable");
        EXPECT_EQ(offered.has_value(), item.offered) << item.what;
        if (offered) {
            EXPECT_EQ(*offered, json::decode<AppReleaseInfo>(item.record)) << item.what;
        }
    }
    const auto request = server.requests(kReleasePath).back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/v1/app/releases/latest?channel=stable");
    EXPECT_EQ(request.header("Accept"), "application/json");
}

TEST(AppUpdateCheck, TheChannelIsSentAsWrittenAndReplacesTheBasePath)
{
    LoopbackServer server;
    const Service service;
    server.answer(kReleasePath, LoopbackAnswer::bytes(404, ""));
    EXPECT_EQ(service.make(server.url("/api/v2/")).checkForUpdate("beta%2Fnext"), std::nullopt);
    EXPECT_EQ(server.requests(kReleasePath).back().target, "/v1/app/releases/latest?channel=beta%2Fnext");

    for (const auto& [base, channel] : std::vector<std::pair<std::string, std::string>> {
             {server.baseURL(), "beta next"}, {"not an address", "stable"}, {"relative/path", "stable"}}) {
        EXPECT_EQ(tessraErrorOf([&] { (void)service.make(base).checkForUpdate(channel); }),
                  TessraError::operationFailed("更新服务地址无效"))
            << base << " " << channel;
    }
}

TEST(AppUpdateCheck, StatusesAndBadRecords)
{
    LoopbackServer server;
    const Service service;
    const AppUpdateService updates = service.make(server.baseURL());

    server.answer(kReleasePath, LoopbackAnswer::json(404, "{}"));
    EXPECT_EQ(updates.checkForUpdate("stable"), std::nullopt);
    for (const int status : {500, 403, 301}) {
        server.answer(kReleasePath, LoopbackAnswer::json(status, releaseRecord("9.0.0", 99).dump()));
        EXPECT_EQ(tessraErrorOf([&] { (void)updates.checkForUpdate("stable"); }),
                  TessraError::operationFailed("更新服务返回 HTTP " + std::to_string(status)));
    }

    Json withoutMinimum = releaseRecord("9.0.0", 99);
    withoutMinimum.erase("min_macos");
    for (const std::string& body : {withoutMinimum.dump(), std::string("not json"), std::string("[]")}) {
        server.answer(kReleasePath, LoopbackAnswer::json(200, body));
        EXPECT_THROW((void)updates.checkForUpdate("stable"), JSONError) << body;
    }

    for (const char* reply : kNotHTTP) {
        const test::RawReplyServer garbage(reply);
        EXPECT_EQ(tessraErrorOf([&] { (void)service.make(garbage.url("")).checkForUpdate("stable"); }),
                  TessraError::operationFailed("更新服务返回了无效响应")) << reply;
    }
    EXPECT_THROW((void)service.make("http://127.0.0.1:1").checkForUpdate("stable"), HttpError) << "a transport failure passes up";
}

TEST(AppUpdateDownload, StoresTheVerifiedImageInDownloadsWithProgress)
{
    LoopbackServer server;
    const Service service;
    const std::string image(200 * 1024 + 3, 'i');
    LoopbackAnswer answer = LoopbackAnswer::bytes(200, image);
    answer.pieceBytes = 32 * 1024;
    server.answer("/files/Tessra.dmg", answer);
    test::writeFile(service.target(), "an earlier download");

    std::vector<double> reports;
    const fs::path downloaded = service.make(server.baseURL())
        .download(release("2.2.0", 45, upper(Hashing::sha256Hex(image)), "/files/Tessra.dmg"),
                  [&](double fraction) { reports.push_back(fraction); });
    EXPECT_EQ(downloaded, service.target());
    EXPECT_EQ(test::readFile(downloaded), image);
    ASSERT_FALSE(reports.empty());
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);
    for (std::size_t index = 0; index < reports.size(); ++index) {
        EXPECT_LE(reports[index], 1.0);
        if (index > 0) {
            EXPECT_GE(reports[index], reports[index - 1]);
        }
    }
    EXPECT_TRUE(Service::temporaryFiles().empty()) << "the download's temporary file stayed behind";
}

TEST(AppUpdateDownload, AnUnknownSizeReportsNoProgress)
{
    LoopbackServer server;
    const Service service;
    LoopbackAnswer answer = LoopbackAnswer::bytes(200, std::string(64 * 1024, 'c'));
    answer.chunked = true;
    answer.pieceBytes = 8 * 1024;
    server.answer("/files/Tessra.dmg", answer);
    int reports = 0;
    (void)service.make(server.baseURL())
        .download(release("2.2.0", 45, Hashing::sha256Hex(answer.body), "/files/Tessra.dmg"), [&](double) { ++reports; });
    EXPECT_EQ(reports, 0);
}

TEST(AppUpdateDownload, ADigestMismatchLeavesNothingBehind)
{
    LoopbackServer server;
    const Service service;
    server.answer("/files/Tessra.dmg", LoopbackAnswer::bytes(200, "tampered image"));
    test::writeFile(service.target(), "an earlier download");
    EXPECT_EQ(tessraErrorOf([&] {
                  (void)service.make(server.baseURL()).download(release("2.2.0", 45, Hashing::sha256Hex("image"), "/files/Tessra.dmg"));
              }),
              TessraError::verificationFailed("安装包 SHA-256 不匹配"));
    EXPECT_FALSE(fs::exists(service.target()));
    EXPECT_TRUE(Service::temporaryFiles().empty());
}

TEST(AppUpdateDownload, AddressesAreResolvedAgainstTheBase)
{
    LoopbackServer server;
    const Service service;
    server.answer("/elsewhere/image.dmg", LoopbackAnswer::bytes(200, "absolute"));
    server.answer("/files/Tessra.dmg", LoopbackAnswer::bytes(200, "rooted"));
    const AppUpdateService updates = service.make(server.url("/api/v2/"));

    const fs::path absolute = updates.download(release("2.2.0", 45, Hashing::sha256Hex("absolute"), server.url("/elsewhere/image.dmg")));
    EXPECT_EQ(test::readFile(absolute), "absolute");
    const fs::path rooted = updates.download(release("2.2.0", 45, Hashing::sha256Hex("rooted"), "/files/Tessra.dmg"));
    EXPECT_EQ(test::readFile(rooted), "rooted");
    EXPECT_EQ(server.requests("/files/Tessra.dmg").size(), 1u) << "a leading slash replaces the base's path";

    EXPECT_EQ(tessraErrorOf([&] { (void)updates.download(release("2.2.0", 45, "00", "a b.dmg")); }),
              TessraError::operationFailed("更新下载地址无效"));
}

TEST(AppUpdateDownload, FailedDownloadsAndUnsafeVersions)
{
    LoopbackServer server;
    const Service service;
    const AppUpdateService updates = service.make(server.baseURL());
    for (const int status : {404, 500}) {
        server.answer("/files/Tessra.dmg", LoopbackAnswer::bytes(status, "no image"));
        EXPECT_EQ(tessraErrorOf([&] { (void)updates.download(release("2.2.0", 45, Hashing::sha256Hex("no image"), "/files/Tessra.dmg")); }),
                  TessraError::operationFailed("下载失败（HTTP " + std::to_string(status) + "）"));
        EXPECT_FALSE(fs::exists(service.target()));
    }
    EXPECT_TRUE(Service::temporaryFiles().empty());

    for (const char* reply : kNotHTTP) {
        const test::RawReplyServer garbage(reply);
        EXPECT_EQ(tessraErrorOf([&] { (void)service.make(garbage.url("")).download(release("2.2.0", 45, "00", "/x.dmg")); }),
                  TessraError::operationFailed("更新服务返回了无效响应")) << reply;
    }

    // The version is the server's text and part of a file name: it must be one safe name.
    server.answer("/files/Tessra.dmg", LoopbackAnswer::bytes(200, "image"));
    const std::size_t requestsBefore = server.requests("/files/Tessra.dmg").size();
    for (const char* version : {"../../escape", "2.2.0/x", "a\nb"}) {
        EXPECT_THROW((void)updates.download(release(version, 45, Hashing::sha256Hex("image"), "/files/Tessra.dmg")), PathError) << version;
    }
    EXPECT_EQ(server.requests("/files/Tessra.dmg").size(), requestsBefore) << "nothing is fetched for an unsafe name";
    EXPECT_FALSE(fs::exists(service.folder / "escape-45.dmg"));
}

} // namespace
} // namespace tessra

namespace tessra {
namespace {

TEST(AppUpdateDownload, StoppingEveryTransferEndsASlowDownloadAtOnceAndLeavesNoPartialFile)
{
    LoopbackServer server;
    const Service service;
    // 64 pieces a second apart: a minute's transfer.
    LoopbackAnswer answer = LoopbackAnswer::bytes(200, std::string(64 * 1024, 'd'));
    answer.pieceBytes = 1024;
    answer.pieceInterval = std::chrono::seconds(1);
    server.answer("/files/Tessra.dmg", answer);
    std::promise<void> started;
    std::atomic<bool> reported = false;
    auto download = std::async(std::launch::async, [&] {
        return service.make(server.baseURL())
            .download(release("2.2.0", 45, Hashing::sha256Hex(answer.body), "/files/Tessra.dmg"), [&](double) {
                if (!reported.exchange(true))
                    started.set_value();
            });
    });
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_FALSE(Service::temporaryFiles().empty()) << "the partial image is being written";

    const auto stopped = std::chrono::steady_clock::now();
    HttpClient::stopAllTransfers();
    ASSERT_EQ(download.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(1));
    EXPECT_THROW((void)download.get(), std::exception);
    EXPECT_TRUE(Service::temporaryFiles().empty()) << "the partial image stayed behind";
    EXPECT_FALSE(fs::exists(service.target()));
}

} // namespace
} // namespace tessra
