#include "TessraCore/Host/PluginRegistry.h"

#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/ManualMainQueue.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "tests/Support/PluginFixtures.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tessra {
namespace {
namespace fs = std::filesystem;
using test::fixedTime;
using test::makeInstallation;
using test::makeManifest;

/// A data root of its own, a main queue the test drains itself, and a count of the
/// registry's announcements with the thread each arrived on.
class PluginRegistryTest : public testing::Test {
protected:
    void SetUp() override { m_previousQueue = MainQueue::install(m_mainQueue); }
    void TearDown() override { MainQueue::install(m_previousQueue); }

    [[nodiscard]] fs::path registryFile() const { return m_paths.registryFile(); }

    /// Counts the announcements of `registry` only.
    void observe(const PluginRegistry& registry)
    {
        m_observer = NotificationCenter::defaultCenter().addObserver(
            std::string(PluginRegistry::didChangeNotification),
            [this](const Notification&) {
                ++m_notifications;
                if (!m_mainQueue->isMainThread())
                    m_offMainThread = true;
            },
            &registry);
    }

    [[nodiscard]] std::vector<fs::path> corruptCopies() const
    {
        static const std::regex pattern(R"(installed-plugins\.corrupt-[0-9]+\.json)");
        std::vector<fs::path> found;
        if (!fs::is_directory(m_paths.configDirectory()))
            return found;
        for (const auto& entry : fs::directory_iterator(m_paths.configDirectory())) {
            if (std::regex_match(entry.path().filename().string(), pattern))
                found.push_back(entry.path());
        }
        return found;
    }

    test::TemporaryDirectory m_root;
    const PluginPaths m_paths{m_root.path()};
    const std::shared_ptr<ManualMainQueue> m_mainQueue = std::make_shared<ManualMainQueue>();
    std::atomic<int> m_notifications = 0;
    std::atomic<bool> m_offMainThread = false;

private:
    std::shared_ptr<MainQueue> m_previousQueue;
    NotificationObserver m_observer;
};

std::vector<std::string> ids(const std::vector<PluginInstallation>& installations)
{
    std::vector<std::string> result;
    for (const auto& installation : installations)
        result.push_back(installation.id());
    return result;
}

// ---- records and the file ----

TEST_F(PluginRegistryTest, RecordsRoundTripThroughTheFile)
{
    auto full = makeInstallation(makeManifest("cn.tessra.full", "Full", "2.0.0"));
    full.source = PluginSource::localDev();
    full.previousVersion = "1.0.0";
    full.installedVersions = {"1.0.0", "2.0.0"};
    full.grantedPermissions = {"network.read", "system.info.read"};
    full.updatePolicy = UpdatePolicy::pinned;
    full.updateChannel = UpdateChannel::beta;
    full.installedAt = fixedTime(1'600'000'000);
    full.lastError = "插件未安装：x";
    const auto sparse = makeInstallation(makeManifest("cn.tessra.sparse", "Sparse"), false);
    {
        PluginRegistry registry(m_paths);
        registry.upsert(full, false);
        registry.upsert(sparse, false);
    }
    const PluginRegistry reloaded(m_paths);
    EXPECT_EQ(reloaded.plugin("cn.tessra.full"), full);
    EXPECT_EQ(reloaded.plugin("cn.tessra.sparse"), sparse);
    EXPECT_EQ(reloaded.installedCount(), 2u);

    const auto json = JSONCoding::parse(test::readFile(registryFile()));
    EXPECT_EQ(json.at("schemaVersion"), 1);
    const auto& record = json.at("plugins").at("cn.tessra.sparse");
    EXPECT_FALSE(record.contains("previousVersion"));
    EXPECT_FALSE(record.contains("lastError"));
    EXPECT_EQ(record.at("installedAt"), "2023-11-14T22:13:20Z");
    EXPECT_EQ(record.at("source"), JSONCoding::parse(R"({"id":"official","type":"repository"})"));
    EXPECT_EQ(json.at("plugins").at("cn.tessra.full").at("previousVersion"), "1.0.0");
}

TEST_F(PluginRegistryTest, ConstructorDefaultsVersionsFromTheManifest)
{
    const auto installation = makeInstallation(makeManifest("cn.tessra.a", "A", "1.2.0"));
    EXPECT_EQ(installation.activeVersion, "1.2.0");
    EXPECT_EQ(installation.version(), "1.2.0");
    EXPECT_EQ(installation.installedVersions, std::vector<std::string>{"1.2.0"});
    EXPECT_FALSE(installation.canRollback());

    const PluginInstallation explicitVersions(makeManifest("cn.tessra.a", "A", "1.2.0"), PluginSource::builtin(), true,
                                              "1.1.0", "1.0.0", std::vector<std::string>{"1.0.0", "1.1.0"}, {},
                                              UpdatePolicy::manual, UpdateChannel::stable, fixedTime(), fixedTime(),
                                              std::nullopt);
    EXPECT_EQ(explicitVersions.activeVersion, "1.1.0");
    EXPECT_EQ(explicitVersions.installedVersions, (std::vector<std::string>{"1.0.0", "1.1.0"}));
    EXPECT_TRUE(explicitVersions.canRollback());
}

TEST_F(PluginRegistryTest, AnyStoredSchemaVersionLoadsAndTheNextSaveWritesOne)
{
    const auto record = makeInstallation(makeManifest("cn.tessra.a", "A"));
    Json file = {{"schemaVersion", 7}, {"plugins", {{"cn.tessra.a", record}}}};
    test::writeFile(registryFile(), file.dump());

    PluginRegistry registry(m_paths);
    EXPECT_EQ(registry.plugin("cn.tessra.a"), record);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.b", "B")), false);
    EXPECT_EQ(JSONCoding::parse(test::readFile(registryFile())).at("schemaVersion"), 1);
}

TEST_F(PluginRegistryTest, MissingFileGivesAnEmptyRegistryAndWritesNothing)
{
    const PluginRegistry registry(m_paths);
    EXPECT_EQ(registry.installedCount(), 0u);
    EXPECT_TRUE(registry.all().empty());
    EXPECT_FALSE(fs::exists(registryFile()));
    EXPECT_TRUE(fs::is_directory(m_paths.configDirectory()));
}

TEST_F(PluginRegistryTest, DamagedFileIsMovedAsideAndTheRegistryStartsEmpty)
{
    const Json valid = makeInstallation(makeManifest("cn.tessra.a", "A"));
    const auto withRecord = [&](const char* key, const Json& value) {
        Json record = valid;
        if (value.is_discarded())
            record.erase(key);
        else
            record[key] = value;
        return Json{{"schemaVersion", 1}, {"plugins", {{"cn.tessra.a", record}}}}.dump();
    };
    const Json removed = Json::value_t::discarded;
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"not JSON", "{\"schemaVersion\": 1, \"plugins\": {"},
        {"empty file", ""},
        {"top level array", "[]"},
        {"no schemaVersion", R"({"plugins": {}})"},
        {"no plugins", R"({"schemaVersion": 1})"},
        {"source type outside the three", withRecord("source", {{"type", "market"}})},
        {"unknown update policy", withRecord("updatePolicy", "sometimes")},
        {"unknown channel", withRecord("updateChannel", "alpha")},
        {"missing enabled", withRecord("enabled", removed)},
        {"enabled as a number", withRecord("enabled", 1)},
        {"date with a fraction", withRecord("installedAt", "2024-01-01T00:00:00.5Z")},
        {"manifest without id", withRecord("manifest", Json{{"name", "A"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& copy : corruptCopies())
            fs::remove(copy);
        test::writeFile(registryFile(), c.bytes);

        const PluginRegistry registry(m_paths);
        EXPECT_EQ(registry.installedCount(), 0u);
        EXPECT_FALSE(fs::exists(registryFile()));
        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(test::readFile(copies.front()), c.bytes);
    }
}

TEST_F(PluginRegistryTest, DamagedFileStaysWhenTheAsideNameIsTaken)
{
    // Every name the move could pick in the next few seconds is taken already.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
    std::vector<fs::path> taken;
    for (auto second = now - 1; second <= now + 5; ++second) {
        taken.push_back(m_paths.configDirectory() / ("installed-plugins.corrupt-" + std::to_string(second) + ".json"));
        test::writeFile(taken.back(), "earlier copy");
    }
    test::writeFile(registryFile(), "damaged");

    PluginRegistry registry(m_paths);
    EXPECT_EQ(registry.installedCount(), 0u);
    EXPECT_EQ(test::readFile(registryFile()), "damaged");
    for (const auto& path : taken)
        EXPECT_EQ(test::readFile(path), "earlier copy");

    // The next save replaces the damaged file.
    registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A")), false);
    EXPECT_TRUE(PluginRegistry(m_paths).isInstalled("cn.tessra.a"));
}

TEST_F(PluginRegistryTest, ARecordFiledUnderAnotherIdIsDroppedAfterTheFileIsKeptAndTheOthersLoad)
{
    const auto a = makeInstallation(makeManifest("cn.tessra.a", "A"));
    const auto b = makeInstallation(makeManifest("cn.tessra.b", "B"));
    const auto c = makeInstallation(makeManifest("cn.tessra.c", "C"));
    const Json file = {{"schemaVersion", 1},
                       {"plugins", {{"cn.tessra.a", b}, {"cn.tessra.b", b}, {"cn.tessra.c", c}, {"cn.tessra.z", a}}}};
    const std::string bytes = file.dump();
    test::writeFile(registryFile(), bytes);

    testing::internal::CaptureStderr();
    PluginRegistry registry(m_paths);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(ids(registry.all()), (std::vector<std::string>{"cn.tessra.b", "cn.tessra.c"}));
    EXPECT_EQ(registry.plugin("cn.tessra.b"), b);
    EXPECT_NE(log.find("\"cn.tessra.a\" holding plug-in \"cn.tessra.b\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"cn.tessra.z\" holding plug-in \"cn.tessra.a\""), std::string::npos) << log;
    const auto copies = corruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::readFile(copies.front()), bytes);
    EXPECT_EQ(test::readFile(registryFile()), bytes);

    // The next save writes the records that loaded.
    registry.remove("cn.tessra.c");
    const auto saved = JSONCoding::parse(test::readFile(registryFile())).at("plugins");
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved.contains("cn.tessra.b"));
}

TEST_F(PluginRegistryTest, ADurableRemovalThatCannotBeSavedKeepsTheRecordAndThrows)
{
    PluginRegistry registry(m_paths);
    observe(registry);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A")), false);
    fs::remove(registryFile());
    fs::create_directory(registryFile());

    EXPECT_THROW(registry.removeDurably("cn.tessra.a"), fs::filesystem_error);
    EXPECT_TRUE(registry.isInstalled("cn.tessra.a"));
    m_mainQueue->drain();
    EXPECT_EQ(m_notifications, 0);

    fs::remove(registryFile());
    registry.removeDurably("cn.tessra.a");
    EXPECT_FALSE(PluginRegistry(m_paths).isInstalled("cn.tessra.a"));
    m_mainQueue->drain();
    EXPECT_EQ(m_notifications, 1);
}

TEST_F(PluginRegistryTest, WriteFailureKeepsTheChangeInMemoryAndTellsNoCaller)
{
    PluginRegistry registry(m_paths);
    observe(registry);
    // A folder where the file must go: the replacing write cannot rename over it.
    fs::create_directories(registryFile() / "occupied");

    const auto record = makeInstallation(makeManifest("cn.tessra.a", "A"));
    EXPECT_NO_THROW(registry.upsert(record, true));
    EXPECT_EQ(registry.plugin("cn.tessra.a"), record);
    EXPECT_TRUE(fs::is_directory(registryFile()));
    EXPECT_EQ(m_notifications, 1);
}

// ---- queries and changes ----

TEST_F(PluginRegistryTest, QueriesReturnCopies)
{
    PluginRegistry registry(m_paths);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A")), false);
    auto copy = registry.plugin("cn.tessra.a");
    ASSERT_TRUE(copy);
    copy->enabled = false;
    EXPECT_TRUE(registry.plugin("cn.tessra.a")->enabled);
    EXPECT_TRUE(registry.isInstalled("cn.tessra.a"));
    EXPECT_FALSE(registry.isInstalled("cn.tessra.A"));
    EXPECT_EQ(registry.plugin("cn.tessra.missing"), std::nullopt);
}

TEST_F(PluginRegistryTest, UpsertReplacesTheRecordOfTheSameId)
{
    PluginRegistry registry(m_paths);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A", "1.0.0")), false);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A", "2.0.0")), false);
    EXPECT_EQ(registry.installedCount(), 1u);
    EXPECT_EQ(registry.plugin("cn.tessra.a")->version(), "2.0.0");
    EXPECT_EQ(PluginRegistry(m_paths).plugin("cn.tessra.a")->version(), "2.0.0");
}

TEST_F(PluginRegistryTest, MutateStampsUpdatedAtAfterTheChange)
{
    PluginRegistry registry(m_paths);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A")), false);
    const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    registry.mutate("cn.tessra.a", false, [](PluginInstallation& installation) {
        installation.updatePolicy = UpdatePolicy::automatic;
        installation.updatedAt = fixedTime(1'000'000'000);
    });
    const auto changed = registry.plugin("cn.tessra.a");
    EXPECT_EQ(changed->updatePolicy, UpdatePolicy::automatic);
    EXPECT_GE(changed->updatedAt, before);
    EXPECT_EQ(PluginRegistry(m_paths).plugin("cn.tessra.a"), changed);
}

TEST_F(PluginRegistryTest, MutateOfAnUnknownIdOrAThrowingChangeChangesNothing)
{
    PluginRegistry registry(m_paths);
    observe(registry);
    registry.mutate("cn.tessra.missing", true, [](PluginInstallation&) { FAIL() << "change ran"; });
    EXPECT_FALSE(fs::exists(registryFile()));

    const auto record = makeInstallation(makeManifest("cn.tessra.a", "A"));
    registry.upsert(record, false);
    const auto bytes = test::readFile(registryFile());
    EXPECT_THROW(registry.mutate("cn.tessra.a", true,
                                 [](PluginInstallation& installation) {
                                     installation.enabled = false;
                                     throw std::runtime_error("refused");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(registry.plugin("cn.tessra.a"), record);
    EXPECT_EQ(test::readFile(registryFile()), bytes);
    EXPECT_EQ(m_notifications, 0);
}

TEST_F(PluginRegistryTest, RemoveAndReplaceAll)
{
    PluginRegistry registry(m_paths);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A")), false);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.b", "B")), false);
    registry.remove("cn.tessra.a");
    EXPECT_EQ(ids(registry.all()), std::vector<std::string>{"cn.tessra.b"});
    EXPECT_EQ(ids(PluginRegistry(m_paths).all()), std::vector<std::string>{"cn.tessra.b"});

    registry.replaceAll({makeInstallation(makeManifest("cn.tessra.c", "C")),
                         makeInstallation(makeManifest("cn.tessra.d", "D"))});
    EXPECT_EQ(ids(registry.all()), (std::vector<std::string>{"cn.tessra.c", "cn.tessra.d"}));
    EXPECT_EQ(ids(PluginRegistry(m_paths).all()), (std::vector<std::string>{"cn.tessra.c", "cn.tessra.d"}));
}

// ---- order ----

TEST_F(PluginRegistryTest, AllOrdersByNaturalNameThenCodePointsThenId)
{
    PluginRegistry registry(m_paths);
    const std::pair<const char*, const char*> records[] = {
        {"cn.tessra.zeta", "Zeta"},     {"cn.tessra.alpha", "alpha"},   {"cn.tessra.alpha2", "Alpha 2"},
        {"cn.tessra.tool10", "Tool 10"}, {"cn.tessra.tool9", "Tool 9"},   {"cn.tessra.upper", "Alpha"},
        {"cn.tessra.same-b", "Same"},    {"cn.tessra.same-a", "Same"},    {"cn.tessra.caps", "ALPHA"},
    };
    for (const auto& [id, name] : records)
        registry.upsert(makeInstallation(makeManifest(id, name)), false);
    // "alpha", "Alpha" and "ALPHA" tie in the collation and are told apart by code points.
    EXPECT_EQ(ids(registry.all()),
              (std::vector<std::string>{"cn.tessra.caps", "cn.tessra.upper", "cn.tessra.alpha", "cn.tessra.alpha2",
                                        "cn.tessra.same-a", "cn.tessra.same-b", "cn.tessra.tool9", "cn.tessra.tool10",
                                        "cn.tessra.zeta"}));
}

TEST_F(PluginRegistryTest, AllSortsByLocalisedNamesInTheFirstPreferredLanguage)
{
    // Localised names replace the manifest's; the tables are process-wide, so the ids are this test's own.
    const auto named = [](std::optional<std::string> name, std::optional<std::string> title) {
        PluginLocalizedMetadata metadata;
        metadata.name = std::move(name);
        metadata.navigationTitle = std::move(title);
        return metadata;
    };
    PluginLocalizationStore::shared().registerTable({{"cn.tessra.order.li", named("李氏工具", std::nullopt)},
                                                     {"cn.tessra.order.zhang", named("张氏工具", std::nullopt)},
                                                     {"cn.tessra.order.plain", named(std::nullopt, "only a title")}},
                                                    "zh-Hans");
    PluginRegistry registry(m_paths);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.order.li", "Z li")), false);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.order.zhang", "A zhang")), false);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.order.plain", "M plain")), false);

    const struct {
        const char* language;
        std::vector<std::string> expected;
    } cases[] = {
        // Pinyin puts li before zhang, and Chinese collation puts Han before Latin.
        {"zh_CN", {"cn.tessra.order.li", "cn.tessra.order.zhang", "cn.tessra.order.plain"}},
        // English has no localised names here: the manifest names decide.
        {"en_US", {"cn.tessra.order.zhang", "cn.tessra.order.plain", "cn.tessra.order.li"}},
    };
    for (const auto& c : cases) {
        const test::ScopedEnvironmentVariable language("LANGUAGE", c.language);
        EXPECT_EQ(ids(registry.all()), c.expected) << c.language;
    }
    const test::ScopedEnvironmentVariable language("LANGUAGE", "zh_CN");
    EXPECT_EQ(registry.plugin("cn.tessra.order.li")->name(), "李氏工具");
    EXPECT_EQ(registry.plugin("cn.tessra.order.plain")->name(), "M plain");
}

// ---- announcements ----

TEST_F(PluginRegistryTest, EachAnnouncingChangePostsExactlyOnceAndSilentSavesPostNothing)
{
    PluginRegistry registry(m_paths);
    observe(registry);
    const auto a = makeInstallation(makeManifest("cn.tessra.a", "A"));
    const auto setManual = [](PluginInstallation& installation) { installation.updatePolicy = UpdatePolicy::manual; };
    const struct {
        const char* label;
        std::function<void()> change;
        int expected;
    } cases[] = {
        {"upsert, silent", [&] { registry.upsert(a, false); }, 0},
        {"upsert", [&] { registry.upsert(a, true); }, 1},
        {"mutate, silent", [&] { registry.mutate("cn.tessra.a", false, setManual); }, 0},
        {"mutate", [&] { registry.mutate("cn.tessra.a", true, setManual); }, 1},
        {"mutate of an unknown id", [&] { registry.mutate("cn.tessra.none", true, setManual); }, 0},
        {"remove", [&] { registry.remove("cn.tessra.a"); }, 1},
        {"remove of an unknown id", [&] { registry.remove("cn.tessra.none"); }, 1},
        {"replace all", [&] { registry.replaceAll({a}); }, 1},
    };
    for (const auto& c : cases) {
        m_notifications = 0;
        c.change();
        EXPECT_EQ(m_mainQueue->drain(), 0u) << c.label << ": posted on the main thread, so delivered at once";
        EXPECT_EQ(m_notifications, c.expected) << c.label;
        EXPECT_TRUE(fs::exists(registryFile())) << c.label;
    }
}

TEST_F(PluginRegistryTest, ObserversRunAfterTheFileIsWrittenAndTheLockReleased)
{
    PluginRegistry registry(m_paths);
    std::optional<PluginInstallation> seenInRegistry;
    bool seenInFile = false;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        std::string(PluginRegistry::didChangeNotification),
        [&](const Notification&) {
            seenInRegistry = registry.plugin("cn.tessra.a"); // would deadlock under the lock
            seenInFile = PluginRegistry(m_paths).isInstalled("cn.tessra.a");
        },
        &registry);
    registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A")), true);
    EXPECT_TRUE(seenInRegistry);
    EXPECT_TRUE(seenInFile);
}

TEST_F(PluginRegistryTest, AChangeOnAWorkerIsAnnouncedLaterOnTheMainThread)
{
    PluginRegistry registry(m_paths);
    observe(registry);
    std::thread worker([&] { registry.upsert(makeInstallation(makeManifest("cn.tessra.a", "A")), true); });
    worker.join();
    EXPECT_EQ(m_notifications, 0) << "delivered inside the worker's call";
    EXPECT_EQ(m_mainQueue->drain(), 1u);
    EXPECT_EQ(m_notifications, 1);
    EXPECT_FALSE(m_offMainThread);
}

TEST_F(PluginRegistryTest, ConcurrentChangesFromManyThreadsLoseNothing)
{
    constexpr int kThreads = 6;
    constexpr int kRecordsPerThread = 15;
    PluginRegistry registry(m_paths);
    observe(registry);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&registry, t] {
            for (int i = 0; i < kRecordsPerThread; ++i) {
                const auto id = "cn.tessra.t" + std::to_string(t) + "-" + std::to_string(i);
                registry.upsert(makeInstallation(makeManifest(id, id)), true);
                registry.mutate(id, false, [](PluginInstallation& installation) { installation.enabled = false; });
                (void)registry.all();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    m_mainQueue->drain();
    EXPECT_EQ(m_notifications, kThreads * kRecordsPerThread);
    EXPECT_FALSE(m_offMainThread);

    const PluginRegistry reloaded(m_paths);
    EXPECT_EQ(reloaded.installedCount(), static_cast<std::size_t>(kThreads * kRecordsPerThread));
    for (const auto& installation : reloaded.all())
        EXPECT_FALSE(installation.enabled) << installation.id();
    EXPECT_TRUE(corruptCopies().empty());
}

} // namespace
} // namespace tessra
