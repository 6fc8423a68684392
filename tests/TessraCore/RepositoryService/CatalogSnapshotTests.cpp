// Catalog fetching, the memory and disk caches, refreshing, the market's list and icons.

#include "Platform/Http/HttpError.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Repository/CachedCatalog.h"

#include "tests/Support/RawReplyServer.h"
#include "tests/TessraCore/RepositoryService/RepositoryFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tessra::test {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> pluginIDs(const RepositoryCatalog& catalog)
{
    std::vector<std::string> ids;
    for (const auto& plugin : catalog.plugins)
        ids.push_back(plugin.id);
    return ids;
}

/// An http repository "dev" on a loopback server.
class HttpCatalogTest : public RepositoryServiceTest {
protected:
    void serve(const RepositoryCatalog& catalog, int status = 200)
    {
        m_server.answer("/repo/catalog.json", LoopbackAnswer::json(status, documentOf(catalog)));
    }

    [[nodiscard]] std::size_t catalogRequests() const { return m_server.requests("/repo/catalog.json").size(); }

    LoopbackServer m_server;
    const RepositoryConfig m_repository = httpRepository("dev", m_server.url("/repo"));
};

TEST_F(HttpCatalogTest, FetchesTheCatalogOnceAndKeepsItInMemory)
{
    const auto catalog = catalogOf({catalogPlugin("cn.example.a", {}), catalogPlugin("cn.example.b", {})});
    serve(catalog);
    auto service = makeService({m_repository});
    const auto before = std::chrono::system_clock::now();
    const auto first = service->catalogSnapshot(m_repository);
    EXPECT_EQ(first.catalog, catalog);
    EXPECT_FALSE(first.stale);
    EXPECT_GE(first.fetchedAt, before);
    EXPECT_EQ(service->catalogSnapshot(m_repository), first);
    ASSERT_EQ(catalogRequests(), 1U);
    EXPECT_EQ(m_server.requests("/repo/catalog.json")[0].header("Accept"), "application/json");
    EXPECT_THAT(logLines(), ElementsAre(HasSubstr("] [INFO] 仓库 dev 已刷新：2 个插件")));
}

TEST_F(HttpCatalogTest, WritesTheVerifiedCatalogToTheDiskCache)
{
    const SigningKey key;
    const auto catalog = catalogOf({catalogPlugin("cn.example.a", {catalogVersion("cn.example.a", "1.0.0")})});
    const auto document = documentOf(catalog);
    m_server.answer("/repo/catalog.json", LoopbackAnswer::json(200, document));
    auto service = makeService({m_repository}, {{"dev", key.publicKey}});
    EXPECT_THROW((void)service->catalogSnapshot(m_repository), TessraError);
    EXPECT_FALSE(fs::exists(cacheFile("dev"))) << "a catalog that fails its check is never cached";

    auto answer = LoopbackAnswer::json(200, document);
    answer.headers.emplace_back("x-tessra-signature", key.sign(document));
    m_server.answer("/repo/catalog.json", answer);
    const auto snapshot = makeService({m_repository}, {{"dev", key.publicKey}})->catalogSnapshot(m_repository);
    const auto cached = JSONCoding::read<CachedCatalog>(cacheFile("dev"));
    EXPECT_EQ(cached.catalog, catalog);
    EXPECT_EQ(cached.fetchedAt, std::chrono::floor<std::chrono::seconds>(snapshot.fetchedAt));
    const auto text = readFile(cacheFile("dev"));
    EXPECT_LT(text.find("\"catalog\""), text.find("\"fetchedAt\""));
}

TEST_F(HttpCatalogTest, FallsBackToTheDiskCacheWhenTheServerFails)
{
    const auto catalog = catalogOf({catalogPlugin("cn.example.a", {})});
    const auto fetchedAt = TimePoint(std::chrono::seconds(1'740'817'800)); // 2025-03-01T08:30:00Z
    JSONCoding::write(CachedCatalog{fetchedAt, catalog}, cacheFile("dev"));
    serve(catalogOf({}), 404);
    auto service = makeService({m_repository});

    const auto snapshot = service->catalogSnapshot(m_repository);
    EXPECT_EQ(snapshot, (CatalogSnapshot{catalog, fetchedAt, true}));
    EXPECT_THAT(logLines(), ElementsAre(HasSubstr("] [WARN] 仓库 dev 离线，使用 2025-03-01 08:30:00 +0000 的缓存")));
    // The stale catalog stays in memory: no new request until a refresh.
    EXPECT_EQ(service->catalogSnapshot(m_repository), snapshot);
    EXPECT_EQ(catalogRequests(), 1U);

    EXPECT_THAT(service->refreshAll(), ElementsAre(RepositoryRefreshReport{"dev", false, 1, "使用离线缓存"}));
    EXPECT_EQ(catalogRequests(), 2U);
    serve(catalogOf({}));
    EXPECT_THAT(service->refreshAll(), ElementsAre(RepositoryRefreshReport{"dev", true, 0, "已刷新"}));

    // A server that is not there at all counts the same.
    const auto gone = httpRepository("gone", "http://127.0.0.1:1/repo");
    JSONCoding::write(CachedCatalog{fetchedAt, catalog}, cacheFile("gone"));
    EXPECT_EQ(service->catalogSnapshot(gone), (CatalogSnapshot{catalog, fetchedAt, true}));
}

TEST_F(HttpCatalogTest, FailsWithTheFetchErrorWithoutAUsableCache)
{
    serve(catalogOf({}), 404);
    auto service = makeService({m_repository});
    const auto expected = TessraError::repositoryUnavailable("仓库返回非 2xx 响应");
    for (const std::string cache : {"", "{\"catalog\": {}}", "not json"}) {
        SCOPED_TRACE(cache);
        if (!cache.empty())
            writeFile(cacheFile("dev"), cache);
        try {
            (void)service->catalogSnapshot(m_repository);
            ADD_FAILURE() << "no error";
        } catch (const TessraError& error) {
            EXPECT_EQ(error, expected);
        }
        EXPECT_THAT(service->refreshAll(),
                    ElementsAre(RepositoryRefreshReport{"dev", false, 0, expected.description()}));
    }
}

TEST_F(HttpCatalogTest, AServerThatDoesNotSpeakHttpIsUnavailableAndTheCacheStandsIn)
{
    const RawReplyServer raw("SSH-2.0-OpenSSH_9.2\r\n");
    const auto stranger = httpRepository("stranger", raw.url("/repo"));
    auto service = makeService({stranger});
    const auto expected = TessraError::repositoryUnavailable("仓库返回非 2xx 响应");
    try {
        (void)service->catalogSnapshot(stranger);
        ADD_FAILURE() << "no error";
    } catch (const TessraError& error) {
        EXPECT_EQ(error, expected);
    }
    EXPECT_THAT(service->refreshAll(), ElementsAre(RepositoryRefreshReport{"stranger", false, 0, expected.description()}));

    const auto catalog = catalogOf({catalogPlugin("cn.example.a", {})});
    const auto fetchedAt = TimePoint(std::chrono::seconds(1'740'817'800));
    JSONCoding::write(CachedCatalog{fetchedAt, catalog}, cacheFile("stranger"));
    EXPECT_EQ(service->catalogSnapshot(stranger), (CatalogSnapshot{catalog, fetchedAt, true}));
}

TEST_F(HttpCatalogTest, PassesTransportAndDecodingFailuresOn)
{
    m_server.answer("/repo/catalog.json", LoopbackAnswer::json(200, R"({"plugins": "none"})"));
    auto service = makeService({m_repository});
    EXPECT_THROW((void)service->catalogSnapshot(m_repository), JSONError);

    const auto gone = httpRepository("gone", "http://127.0.0.1:1/repo");
    EXPECT_THROW((void)service->catalogSnapshot(gone), HttpError);
    const auto nowhere = httpRepository("nowhere", "no address at all");
    EXPECT_THROW((void)service->catalogSnapshot(nowhere), TessraError);
}

TEST_F(HttpCatalogTest, AFailedSignatureFallsBackToTheCache)
{
    const SigningKey key;
    const auto cachedCatalog = catalogOf({catalogPlugin("cn.example.cached", {})});
    JSONCoding::write(CachedCatalog{cachedCatalog.generatedAt, cachedCatalog}, cacheFile("dev"));
    serve(catalogOf({catalogPlugin("cn.example.forged", {})}));
    auto service = makeService({m_repository}, {{"dev", key.publicKey}});
    const auto snapshot = service->catalogSnapshot(m_repository);
    EXPECT_TRUE(snapshot.stale);
    EXPECT_THAT(pluginIDs(snapshot.catalog), ElementsAre("cn.example.cached"));
}

TEST_F(HttpCatalogTest, RepositoryIDsThatAreNoFileNameGetNoDiskCache)
{
    for (const std::string id : {"../escape", "a/b", "..", ""}) {
        SCOPED_TRACE(id);
        const auto repository = httpRepository(id, m_server.url("/repo"));
        serve(catalogOf({catalogPlugin("cn.example.a", {})}));
        EXPECT_EQ(makeService({})->catalogSnapshot(repository).catalog.plugins.size(), 1U);
        serve(catalogOf({}), 500);
        EXPECT_THROW((void)makeService({})->catalogSnapshot(repository), TessraError);
    }
    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(paths().root()))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            written.push_back(entry.path().lexically_relative(paths().root()));
    EXPECT_THAT(written, ElementsAre(fs::path("Config/repositories.json")));
}

TEST_F(RepositoryServiceTest, ConcurrentReadersAndRefreshesAllSeeTheCatalog)
{
    const auto catalog = catalogOf({catalogPlugin("cn.example.a", {catalogVersion("cn.example.a", "1.0.0")})});
    const auto folder = m_scratch / "repo";
    writeLocalCatalog(folder, documentOf(catalog));
    const auto repository = localRepository("repo", folder);
    auto service = makeService({repository});
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([&, index] {
            for (int round = 0; round < 20; ++round) {
                if (index % 2 == 0 && service->catalogSnapshot(repository).catalog != catalog)
                    ++mismatches;
                if (index % 2 == 1 && service->refreshAll() != std::vector<RepositoryRefreshReport>{{"repo", true, 1, "已刷新"}})
                    ++mismatches;
                if (service->resolve("cn.example.a", std::nullopt, UpdateChannel::stable).version.version != "1.0.0")
                    ++mismatches;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(JSONCoding::read<CachedCatalog>(cacheFile("repo")).catalog, catalog);
}

TEST_F(RepositoryServiceTest, ReadsLocalFoldersWithAHomeRelativeLocation)
{
    const auto catalog = catalogOf({catalogPlugin("cn.example.a", {})});
    const auto home = fs::path(std::getenv("HOME"));
    const auto folder = home / "repositories" / "local";
    writeLocalCatalog(folder, documentOf(catalog));
    const auto repository = localRepository("local", "~/repositories/local");
    auto service = makeService({repository});
    EXPECT_EQ(service->catalogSnapshot(repository).catalog, catalog);

    const auto missing = localRepository("missing", m_scratch / "nothing here");
    EXPECT_THROW((void)service->catalogSnapshot(missing), fs::filesystem_error);
}

TEST_F(RepositoryServiceTest, RefreshReportsEveryEnabledRepositoryInOrder)
{
    const auto good = m_scratch / "good";
    writeLocalCatalog(good, documentOf(catalogOf({catalogPlugin("cn.example.a", {}), catalogPlugin("cn.example.b", {})})));
    auto disabled = localRepository("disabled", good);
    disabled.enabled = false;
    LoopbackServer server;
    const auto failing = httpRepository("failing", server.url("/none"));
    auto service = makeService({localRepository("good", good), disabled, failing});
    EXPECT_THAT(service->refreshAll(),
                ElementsAre(RepositoryRefreshReport{"good", true, 2, "已刷新"},
                            RepositoryRefreshReport{"failing", false, 0,
                                                    TessraError::repositoryUnavailable("仓库返回非 2xx 响应").description()}));
}

TEST_F(RepositoryServiceTest, MarketListsEachPluginOnceInNaturalNameOrder)
{
    const auto first = m_scratch / "first";
    const auto second = m_scratch / "second";
    writeLocalCatalog(first, documentOf(catalogOf({
                                 catalogPlugin("cn.example.ten", {}, "Plugin 10"),
                                 catalogPlugin("cn.example.shared", {}, "Shared"),
                                 catalogPlugin("cn.example.ten", {}, "Duplicate in the same catalog"),
                             })));
    writeLocalCatalog(second, documentOf(catalogOf({
                                  catalogPlugin("cn.example.shared", {}, "Shared from the second"),
                                  catalogPlugin("cn.example.two", {}, "plugin 2"),
                                  catalogPlugin("cn.example.alpha", {}, "Alpha"),
                              })));
    auto service = makeService({localRepository("first", first), localRepository("broken", m_scratch / "none"),
                                localRepository("second", second)});
    std::vector<std::string> listed;
    for (const auto& source : service->allPlugins())
        listed.push_back(source.repository.id + ":" + source.plugin.name);
    EXPECT_THAT(listed, ElementsAre("second:Alpha", "second:plugin 2", "first:Plugin 10", "first:Shared"));
}

TEST_F(RepositoryServiceTest, MarketKeepsCatalogOrderForEqualNames)
{
    const auto folder = m_scratch / "repo";
    writeLocalCatalog(folder, documentOf(catalogOf({
                                  catalogPlugin("cn.example.b", {}, "Same"),
                                  catalogPlugin("cn.example.a", {}, "same"),
                                  catalogPlugin("cn.example.c", {}, "Same"),
                              })));
    auto service = makeService({localRepository("repo", folder)});
    std::vector<std::string> ids;
    for (const auto& source : service->allPlugins())
        ids.push_back(source.id());
    EXPECT_THAT(ids, ElementsAre("cn.example.b", "cn.example.a", "cn.example.c"));
}

TEST_F(RepositoryServiceTest, IconsComeFromTheServerWhateverTheStatus)
{
    LoopbackServer server;
    server.answer("/repo/icons/a.png", LoopbackAnswer::bytes(200, "PNG bytes"));
    server.answer("/repo/icons/missing.png", LoopbackAnswer::bytes(404, "<html>not found</html>"));
    server.answer("/elsewhere.png", LoopbackAnswer::bytes(200, "root"));
    server.answer("/repo/icons/huge.png",
                  LoopbackAnswer::bytes(200, std::string(RepositoryService::kMaximumIconBytes + 1, 'x')));
    const auto repository = httpRepository("dev", server.url("/repo"));
    auto service = makeService({repository});
    struct Case {
        std::optional<std::string> icon;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"icons/a.png", "PNG bytes"},
        {"icons/missing.png", "<html>not found</html>"},
        {"/elsewhere.png", "root"},
        {server.url("/repo/icons/a.png"), "PNG bytes"},
        {std::nullopt, std::nullopt},
        {"http://127.0.0.1:1/x.png", std::nullopt},
        {"not a reference", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.icon.value_or("(none)"));
        auto plugin = catalogPlugin("cn.example.a", {});
        plugin.icon = row.icon;
        EXPECT_EQ(service->iconData(plugin, repository), row.expected);
    }
    auto huge = catalogPlugin("cn.example.a", {});
    huge.icon = "icons/huge.png";
    EXPECT_FALSE(service->iconData(huge, repository).has_value()) << "an answer over the icon cap";
}

TEST_F(RepositoryServiceTest, LocalIconsMustLieInsideTheRepositoryFolder)
{
    const auto folder = m_scratch / "repo";
    writeFile(folder / "icons" / "a.png", "inside");
    writeFile(m_scratch / "secret.png", "outside");
    fs::create_symlink(m_scratch / "secret.png", folder / "icons" / "out.png");
    fs::create_symlink(m_scratch.path(), folder / "scratch");
    fs::create_symlink(folder / "icons" / "a.png", folder / "icons" / "alias.png");
    fs::create_symlink(folder / "gone.png", folder / "icons" / "dangling.png");
    // Icons larger than the cap are not read at all (sparse files: nothing is written).
    for (const auto& [name, size] : {std::pair("at-cap.png", RepositoryService::kMaximumIconBytes),
                                     std::pair("over-cap.png", RepositoryService::kMaximumIconBytes + 1)}) {
        writeFile(folder / "icons" / name, "");
        fs::resize_file(folder / "icons" / name, size);
    }
    const auto repository = localRepository("local", folder);
    auto service = makeService({repository});
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"icons/a.png", "inside"},
        {"icons/../icons/a.png", "inside"},
        {"icons/none.png", std::nullopt},
        {"icons/alias.png", "inside"},
        {"icons/out.png", std::nullopt},
        {"scratch/secret.png", std::nullopt},
        {"icons/dangling.png", std::nullopt},
        {"icons", std::nullopt},
        {"../secret.png", std::nullopt},
        {(m_scratch / "secret.png").string(), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [icon, expected] : cases) {
        SCOPED_TRACE(icon);
        auto plugin = catalogPlugin("cn.example.a", {});
        plugin.icon = icon;
        EXPECT_EQ(service->iconData(plugin, repository), expected);
    }
    for (const auto& [name, read] : {std::pair("icons/at-cap.png", true), std::pair("icons/over-cap.png", false)}) {
        auto plugin = catalogPlugin("cn.example.a", {});
        plugin.icon = name;
        const auto bytes = service->iconData(plugin, repository);
        EXPECT_EQ(bytes.has_value(), read) << name;
        EXPECT_EQ(bytes ? bytes->size() : 0, read ? RepositoryService::kMaximumIconBytes : 0) << name;
    }
}

} // namespace
} // namespace tessra::test
