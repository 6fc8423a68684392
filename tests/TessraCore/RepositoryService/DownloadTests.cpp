// Bringing a resolved version's package into `Downloads`, with its checks.

#include "Platform/Http/HttpError.h"
#include "TessraCore/Account/AccountService.h"
#include "TessraCore/Account/StoredAccountSession.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/PackageLimits.h"

#include "tests/Support/RawReplyServer.h"
#include "tests/TessraCore/RepositoryService/RepositoryFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <regex>

namespace tessra::test {
namespace {
namespace fs = std::filesystem;
using ::testing::IsEmpty;

constexpr auto kID = "cn.example.tool";
constexpr auto kPackage = "package bytes";

/// A version of kID whose package is `bytes`, at `packagePath`.
CatalogVersion packagedVersion(const std::string& version, std::string_view bytes,
                               const std::string& packagePath = "packages/tool.tpp")
{
    auto entry = catalogVersion(kID, version);
    entry.packagePath = packagePath;
    entry.sha256 = Hashing::sha256Hex(bytes);
    entry.size = static_cast<std::int64_t>(bytes.size());
    return entry;
}

ResolvedPlugin resolvedFrom(const RepositoryConfig& repository, const CatalogVersion& version)
{
    const auto plugin = catalogPlugin(kID, {version});
    return {repository, catalogOf({plugin}), plugin, version};
}

/// The error text of a download that must fail.
template <class Error = TessraError>
std::string failure(RepositoryService& service, const ResolvedPlugin& resolved)
{
    try {
        const auto file = service.download(resolved);
        return "downloaded " + file.filename().string();
    } catch (const Error& error) {
        return error.what();
    }
}

/// A file of `size` bytes that takes no room on disk.
void makeSparseFile(const fs::path& file, std::int64_t size)
{
    fs::create_directories(file.parent_path());
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::ftruncate(descriptor, size), 0);
    ::close(descriptor);
}

class DownloadTest : public RepositoryServiceTest {
protected:
    void expectNothingInDownloads() { EXPECT_THAT(downloadsEntries(), IsEmpty()); }

    const fs::path m_folder = m_scratch / "repo";
    const RepositoryConfig m_local = localRepository("local", m_folder);
};

TEST_F(DownloadTest, CopiesALocalPackageUnderTheCatalogIdAndVersion)
{
    writeFile(m_folder / "packages" / "tool.tpp", kPackage);
    auto plugin = catalogPlugin(kID, {packagedVersion("1.2.0+build.5", kPackage)});
    plugin.slug = "tool";
    writeLocalCatalog(m_folder, documentOf(catalogOf({plugin})));
    auto service = makeService({m_local});

    const auto resolved = service->resolve("tool", std::nullopt, UpdateChannel::stable);
    const auto first = service->download(resolved);
    const auto second = service->download(resolved);
    EXPECT_NE(first, second);
    for (const auto& file : {first, second}) {
        EXPECT_EQ(file.parent_path(), paths().downloadsDirectory());
        EXPECT_TRUE(std::regex_match(file.filename().string(),
                                     std::regex(R"(cn\.example\.tool-1\.2\.0\+build\.5-[0-9A-F]{8}\.tpp)")))
            << file;
        EXPECT_EQ(readFile(file), kPackage);
    }
    EXPECT_EQ(readFile(m_folder / "packages" / "tool.tpp"), kPackage) << "the repository keeps its file";
}

TEST_F(DownloadTest, RefusesALocalPackageThatDiffersFromTheCatalog)
{
    writeFile(m_folder / "packages" / "tool.tpp", kPackage);
    auto service = makeService({m_local});
    auto upperCase = packagedVersion("1.0.0", kPackage);
    std::transform(upperCase.sha256.begin(), upperCase.sha256.end(), upperCase.sha256.begin(), ::toupper);
    const auto mismatch = TessraError::verificationFailed("插件包 SHA-256 不匹配").description();
    EXPECT_EQ(failure(*service, resolvedFrom(m_local, packagedVersion("1.0.0", "other bytes"))), mismatch);
    EXPECT_EQ(failure(*service, resolvedFrom(m_local, upperCase)), mismatch);
    expectNothingInDownloads();
}

TEST_F(DownloadTest, LocalPackagesMustLieInsideTheRepositoryFolder)
{
    writeFile(m_scratch / "outside.tpp", kPackage);
    auto service = makeService({m_local});
    const auto missing = [&](const fs::path& shown) {
        return TessraError::repositoryUnavailable("插件包不存在：" + shown.string()).description();
    };
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {"packages/none.tpp", m_folder / "packages/none.tpp"},
        {"../outside.tpp", m_scratch / "outside.tpp"},
        {"packages/../../outside.tpp", m_scratch / "outside.tpp"},
        {(m_scratch / "outside.tpp").string(), m_scratch / "outside.tpp"},
    };
    for (const auto& [packagePath, shown] : cases) {
        SCOPED_TRACE(packagePath);
        EXPECT_EQ(failure(*service, resolvedFrom(m_local, packagedVersion("1.0.0", kPackage, packagePath))),
                  missing(shown));
    }
    expectNothingInDownloads();
}

TEST_F(DownloadTest, AcceptsPackagesUpToTheSizeLimit)
{
    const auto limit = PackageLimits::maximumPackageSize;
    makeSparseFile(m_folder / "exact.tpp", limit);
    makeSparseFile(m_folder / "over.tpp", limit + 1);
    auto exact = packagedVersion("1.0.0", "", "exact.tpp");
    exact.sha256 = Hashing::sha256HexOfFile(m_folder / "exact.tpp");
    auto service = makeService({m_local});

    EXPECT_EQ(failure(*service, resolvedFrom(m_local, packagedVersion("1.0.0", "", "over.tpp"))),
              TessraError::packageRejected("插件包超过大小上限").description());
    expectNothingInDownloads();
    const auto file = service->download(resolvedFrom(m_local, exact));
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(file)), limit);
}

TEST_F(DownloadTest, RefusesAVersionWhoseManifestNamesAnotherPlugin)
{
    LoopbackServer server;
    server.answer("/repo/packages/tool.tpp", LoopbackAnswer::bytes(200, kPackage));
    const auto remote = httpRepository("dev", server.url("/repo"));
    auto service = makeService({remote});
    auto other = packagedVersion("1.0.0", kPackage);
    other.manifest.id = "cn.example.victim";
    for (const auto& repository : {remote, m_local}) {
        SCOPED_TRACE(repository.id);
        EXPECT_EQ(failure(*service, resolvedFrom(repository, other)),
                  TessraError::packageRejected("包内插件 id 与仓库元数据不一致").description());
    }
    EXPECT_THAT(server.requests(), IsEmpty());
    expectNothingInDownloads();
}

TEST_F(DownloadTest, RefusesIdsAndVersionsThatAreNoFileName)
{
    LoopbackServer server;
    server.answer("/repo/packages/tool.tpp", LoopbackAnswer::bytes(200, kPackage));
    const auto remote = httpRepository("dev", server.url("/repo"));
    auto service = makeService({remote});
    for (const std::string version : {"../../../escape", "1.0.0/x", "1.0.0\n"}) {
        SCOPED_TRACE(version);
        const auto text = failure(*service, resolvedFrom(remote, packagedVersion(version, kPackage)));
        EXPECT_TRUE(text.starts_with(TessraError::packageRejected("").description())) << text;
    }
    auto slashed = resolvedFrom(remote, packagedVersion("1.0.0", kPackage));
    slashed.plugin.id = slashed.version.manifest.id = "cn.example/../../x";
    EXPECT_TRUE(failure(*service, slashed).starts_with(TessraError::packageRejected("").description()));
    EXPECT_THAT(server.requests(), IsEmpty());
    expectNothingInDownloads();
}

/// Packages served by a loopback server below "/repo".
class HttpDownloadTest : public DownloadTest {
protected:
    LoopbackServer m_server;
    const RepositoryConfig m_remote = httpRepository("dev", m_server.url("/repo"));
};

TEST_F(HttpDownloadTest, FetchesThePackagePathBelowTheLocation)
{
    m_server.answer("/repo/packages/tool.tpp", LoopbackAnswer::bytes(200, kPackage));
    m_server.answer("/root.tpp", LoopbackAnswer::bytes(200, "root"));
    auto service = makeService({m_remote});
    EXPECT_EQ(readFile(service->download(resolvedFrom(m_remote, packagedVersion("1.0.0", kPackage)))), kPackage);
    EXPECT_EQ(readFile(service->download(resolvedFrom(m_remote, packagedVersion("1.0.0", "root", "/root.tpp")))),
              "root");
    LoopbackServer elsewhere;
    elsewhere.answer("/p.tpp", LoopbackAnswer::bytes(200, "elsewhere"));
    EXPECT_EQ(readFile(service->download(
                  resolvedFrom(m_remote, packagedVersion("1.0.0", "elsewhere", elsewhere.url("/p.tpp"))))),
              "elsewhere");
    EXPECT_EQ(downloadsEntries().size(), 3U);
}

TEST_F(HttpDownloadTest, ReportsAFailedStatusWithTheStartOfTheBody)
{
    auto service = makeService({m_remote});
    const auto unavailable = [](const std::string& message) {
        return TessraError::repositoryUnavailable(message).description();
    };
    std::string longBody;
    for (int index = 0; index < 300; ++index)
        longBody += "字";
    const std::string first200 = longBody.substr(0, 200 * std::string("字").size());
    const std::vector<std::pair<LoopbackAnswer, std::string>> cases = {
        {LoopbackAnswer::bytes(404, "no such package\n"), "下载失败（HTTP 404）：no such package"},
        {LoopbackAnswer::bytes(404, ""), "下载失败（HTTP 404）"},
        {LoopbackAnswer::bytes(500, " \n\t "), "下载失败（HTTP 500）"},
        {LoopbackAnswer::bytes(403, "\xff\xfe broken"), "下载失败（HTTP 403）"},
        {LoopbackAnswer::bytes(503, longBody), "下载失败（HTTP 503）：" + first200},
    };
    for (const auto& [answer, message] : cases) {
        SCOPED_TRACE(message);
        m_server.answer("/repo/packages/tool.tpp", answer);
        EXPECT_EQ(failure(*service, resolvedFrom(m_remote, packagedVersion("1.0.0", kPackage))), unavailable(message));
    }
    expectNothingInDownloads();
}

TEST_F(HttpDownloadTest, APackageServerThatDoesNotSpeakHttpFailsWithoutAStatus)
{
    const RawReplyServer raw("SSH-2.0-OpenSSH_9.2\r\n");
    auto service = makeService({m_remote});
    EXPECT_EQ(failure(*service, resolvedFrom(m_remote, packagedVersion("1.0.0", kPackage, raw.url("/p.tpp")))),
              TessraError::repositoryUnavailable("下载失败（HTTP -1）").description());
    expectNothingInDownloads();
}

TEST_F(HttpDownloadTest, RefusesADownloadThatDiffersFromTheCatalog)
{
    m_server.answer("/repo/packages/tool.tpp", LoopbackAnswer::bytes(200, "forged bytes"));
    auto service = makeService({m_remote});
    EXPECT_EQ(failure(*service, resolvedFrom(m_remote, packagedVersion("1.0.0", kPackage))),
              TessraError::verificationFailed("插件包 SHA-256 不匹配").description());
    expectNothingInDownloads();
}

TEST_F(HttpDownloadTest, PassesTransportFailuresOn)
{
    auto service = makeService({m_remote});
    m_server.answer("/repo/packages/tool.tpp", [](const LoopbackRequest&) {
        auto answer = LoopbackAnswer::bytes(200, std::string(4096, 'x'));
        answer.dropAfterBytes = 100;
        return answer;
    });
    EXPECT_THROW((void)service->download(resolvedFrom(m_remote, packagedVersion("1.0.0", kPackage))), HttpError);
    expectNothingInDownloads();
}

TEST_F(HttpDownloadTest, StopsATransferAsSoonAsItOutgrowsTheLimit)
{
    constexpr std::size_t kMebibyte = 1'048'576;
    const auto limit = static_cast<std::size_t>(PackageLimits::maximumPackageSize);
    auto service = makeService({m_remote});
    // Each server drops the connection part-way, which a transfer that ran to its end would
    // report instead: the length stated up front is enough, and without one the bytes count.
    const std::vector<std::pair<std::string, LoopbackHandler>> servers = {
        {"declared.tpp",
         [&](const LoopbackRequest&) {
             auto answer = LoopbackAnswer::bytes(200, std::string(limit + 1, 'x'));
             answer.dropAfterBytes = 65536;
             return answer;
         }},
        {"streamed.tpp",
         [&](const LoopbackRequest&) {
             auto answer = LoopbackAnswer::bytes(200, std::string(limit + 4 * kMebibyte, 'x'));
             answer.chunked = true;
             answer.dropAfterBytes = limit + 2 * kMebibyte;
             return answer;
         }},
    };
    for (const auto& [path, handler] : servers) {
        SCOPED_TRACE(path);
        m_server.answer("/repo/" + path, handler);
        EXPECT_EQ(failure(*service, resolvedFrom(m_remote, packagedVersion("1.0.0", kPackage, path))),
                  TessraError::packageRejected("插件包超过大小上限").description());
    }
    expectNothingInDownloads();
}

TEST_F(HttpDownloadTest, OfficialRepositoriesHandOutPackagesBySlugThroughTheAccount)
{
    const StoredAccountSession session("access-1", "refresh-1", "bearer",
                                       std::chrono::system_clock::now() + std::chrono::hours(1),
                                       AccountUser{"u1", "a@tessra.cn", "A", "user", "active", "2024-05-01T08:00:00Z"});
    JSONCoding::write(session, paths().configDirectory() / "account.json", true, 0600);
    AccountService account(paths(), m_server.baseURL());
    m_server.answer("/v1/plugins/tool/versions/1%2E0%2E0/download-token",
                    LoopbackAnswer::json(200, R"({"download_token":"t","expires_at":"e","download_path":"/files/t.tpp"})"));
    m_server.answer("/files/t.tpp", LoopbackAnswer::bytes(200, "by slug"));
    m_server.answer("/repo/packages/tool.tpp", LoopbackAnswer::bytes(200, kPackage));

    const auto byPath = packagedVersion("1.0.0", kPackage);
    const auto bySlug = packagedVersion("1.0.0", "by slug");
    const auto defaultRepository = httpRepository("official", m_server.url("/repo"));
    const auto officialTrust = httpRepository("mirror", m_server.url("/repo"), RepositoryTrust::official);
    const struct {
        const char* name;
        RepositoryConfig repository;
        std::optional<std::string> slug;
        bool withAccount;
        CatalogVersion version;
    } cases[] = {
        {"default repository with a slug", defaultRepository, "tool", true, bySlug},
        {"trust official with a slug", officialTrust, "tool", true, bySlug},
        {"no slug", defaultRepository, std::nullopt, true, byPath},
        {"empty slug", defaultRepository, "", true, byPath},
        {"no account service", defaultRepository, "tool", false, byPath},
        {"developer repository", m_remote, "tool", true, byPath},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto service = makeService({row.repository}, {}, row.withAccount ? &account : nullptr);
        auto resolved = resolvedFrom(row.repository, row.version);
        resolved.plugin.slug = row.slug;
        EXPECT_EQ(readFile(service->download(resolved)), row.version == bySlug ? "by slug" : kPackage);
    }
    EXPECT_EQ(m_server.requests("/files/t.tpp").size(), 2U);
    EXPECT_EQ(m_server.requests("/repo/packages/tool.tpp").size(), 4U);
    const auto tokenRequest = m_server.requests("/v1/plugins/tool/versions/1%2E0%2E0/download-token");
    ASSERT_EQ(tokenRequest.size(), 2U);
    EXPECT_EQ(tokenRequest[0].header("Authorization"), "Bearer access-1");
}

} // namespace
} // namespace tessra::test
