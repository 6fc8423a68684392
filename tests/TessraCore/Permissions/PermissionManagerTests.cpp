#include "TessraCore/Host/PermissionManager.h"

#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/Capability.h"
#include "TessraCore/Package/PluginManifest.h"

#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tessra {
namespace {

using Ids = std::vector<std::string>;

PluginManifest manifestDeclaring(const std::vector<std::pair<std::string, PermissionRisk>>& permissions)
{
    PluginManifest manifest{.id = "cn.tessra.plugin.sample", .name = "Sample", .version = "1.0.0"};
    for (const auto& [id, level] : permissions)
        manifest.permissions.push_back({.id = id, .reason = "needed", .risk = level});
    return manifest;
}

Ids idsOf(const std::vector<PluginPermissionDeclaration>& declarations)
{
    Ids ids;
    for (const auto& declaration : declarations)
        ids.push_back(declaration.id);
    return ids;
}

Ids sorted(const std::set<std::string>& set)
{
    return {set.begin(), set.end()};
}

class PermissionManagerTest : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    PluginPaths paths{root.path()};

    [[nodiscard]] Json fileContents() const { return JSONCoding::parse(test::readFile(paths.permissionsFile())); }
};

TEST_F(PermissionManagerTest, PendingPermissionsPutHighRiskFirstAndLowRiskIsGrantedAlone)
{
    PermissionManager manager(paths);
    const auto manifest = manifestDeclaring({{"clipboard.write", PermissionRisk::low},
                                             {"hosts.read", PermissionRisk::medium},
                                             {"hosts.write", PermissionRisk::high},
                                             {"process.execute", PermissionRisk::medium}});
    EXPECT_EQ(idsOf(manager.pendingPermissions(manifest)), (Ids{"hosts.write", "hosts.read", "process.execute"}));

    manager.grantLowRisk(manifest);
    EXPECT_EQ(sorted(manager.grantedCapabilities(manifest.id)), (Ids{"clipboard.write"}));
    EXPECT_TRUE(manager.isGranted("clipboard.write", manifest.id));
    EXPECT_FALSE(manager.isGranted("hosts.read", manifest.id));

    (void)manager.grant({"hosts.read"}, manifest.id);
    EXPECT_EQ(idsOf(manager.pendingPermissions(manifest)), (Ids{"hosts.write", "process.execute"}));
}

TEST_F(PermissionManagerTest, ADeclaredRiskBelowTheCapabilitysOwnStillNeedsApproval)
{
    PermissionManager manager(paths);
    const auto manifest = manifestDeclaring({{"hosts.write", PermissionRisk::low},
                                             {"system.actions", PermissionRisk::low},
                                             {"network.read", PermissionRisk::medium}});
    manager.grantLowRisk(manifest);
    EXPECT_TRUE(manager.grantedCapabilities(manifest.id).empty());
    EXPECT_EQ(idsOf(manager.pendingPermissions(manifest)), (Ids{"hosts.write", "system.actions", "network.read"}));
}

TEST_F(PermissionManagerTest, GrantRefusesUnknownIdsAndRecordsNothing)
{
    PermissionManager manager(paths);
    try {
        (void)manager.grant({"hosts.read", "hosts.delete", "Hosts.read"}, "p");
        FAIL() << "granted an unknown capability";
    } catch (const TessraError& error) {
        EXPECT_EQ(error.errorCase(), TessraError::Case::permissionDenied);
        EXPECT_EQ(error.capabilities(), (Ids{"hosts.delete", "Hosts.read"}));
        EXPECT_EQ(error.description(), "缺少权限授权：hosts.delete, Hosts.read");
    }
    EXPECT_TRUE(manager.grantedCapabilities("p").empty());
    EXPECT_FALSE(std::filesystem::exists(paths.permissionsFile()));

    EXPECT_EQ(manager.grant({"hosts.read", "network.read"}, "p"), (Ids{"hosts.read", "network.read"}));
}

TEST_F(PermissionManagerTest, RegrantingKeepsTheFirstGrantTime)
{
    test::writeFile(paths.permissionsFile(), R"({"schemaVersion": 7, "grants": {
        "p": [{"capability": "hosts.read", "grantedAt": "2020-01-02T03:04:05Z"}]}})");
    PermissionManager manager(paths);
    EXPECT_TRUE(manager.isGranted("hosts.read", "p"));

    const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    (void)manager.grant({"hosts.read", "network.read", "hosts.read"}, "p");
    const Json grants = fileContents()["grants"]["p"];
    ASSERT_EQ(grants.size(), 2u);
    EXPECT_EQ(grants[0], (Json{{"capability", "hosts.read"}, {"grantedAt", "2020-01-02T03:04:05Z"}}));
    EXPECT_EQ(grants[1]["capability"], "network.read");
    EXPECT_GE(*parseISO8601(grants[1]["grantedAt"].get<std::string>()), before);
    EXPECT_EQ(fileContents()["schemaVersion"], 1);
}

TEST_F(PermissionManagerTest, EmptyGrantWritesAnEmptyEntry)
{
    PermissionManager manager(paths);
    EXPECT_TRUE(manager.grant({}, "p").empty());
    EXPECT_EQ(fileContents(), (Json{{"schemaVersion", 1}, {"grants", {{"p", Json::array()}}}}));

    manager.grantLowRisk(manifestDeclaring({{"hosts.read", PermissionRisk::medium}}));
    EXPECT_EQ(fileContents()["grants"]["cn.tessra.plugin.sample"], Json::array());
}

TEST_F(PermissionManagerTest, GrantsSurviveAReloadAndRevocationsToo)
{
    {
        PermissionManager manager(paths);
        (void)manager.grant({"hosts.read", "clipboard.write"}, "a");
        (void)manager.grant({"network.read"}, "b");
        (void)manager.grant({"process.execute"}, "c");
        manager.revokeAll("c");
        manager.revokeAll("never-granted");
    }
    {
        PermissionManager reloaded(paths);
        EXPECT_EQ(sorted(reloaded.grantedCapabilities("a")), (Ids{"clipboard.write", "hosts.read"}));
        EXPECT_EQ(sorted(reloaded.grantedCapabilities("b")), (Ids{"network.read"}));
        EXPECT_TRUE(reloaded.grantedCapabilities("c").empty());
        EXPECT_FALSE(fileContents()["grants"].contains("c"));
        reloaded.resetAll();
    }
    PermissionManager afterReset(paths);
    EXPECT_TRUE(afterReset.grantedCapabilities("a").empty());
    EXPECT_EQ(fileContents()["grants"], Json::object());
}

TEST_F(PermissionManagerTest, DamagedFilesLoadAsNoGrantsAndAreReplaced)
{
    for (const char* damaged : {
             "not json",
             R"({"grants": {"p": []}})",
             R"({"schemaVersion": 1})",
             R"({"schemaVersion": 1, "grants": {"p": [{"capability": "hosts.read"}]}})",
             R"({"schemaVersion": 1, "grants": {"p": [{"capability": "hosts.read", "grantedAt": 5}]}})",
         }) {
        test::writeFile(paths.permissionsFile(), damaged);
        PermissionManager manager(paths);
        EXPECT_TRUE(manager.grantedCapabilities("p").empty()) << damaged;
        (void)manager.grant({"network.read"}, "q");
        EXPECT_EQ(fileContents()["grants"].size(), 1u) << damaged;
    }
}

TEST_F(PermissionManagerTest, KeepsWorkingInMemoryWhenTheFileCannotBeWritten)
{
    // A regular file where the data root should be: no folder and no file can be made.
    const auto blocked = root / "blocked";
    test::writeFile(blocked, "");
    PermissionManager manager{PluginPaths(blocked)};
    (void)manager.grant({"hosts.read"}, "p");
    EXPECT_TRUE(manager.isGranted("hosts.read", "p"));
}

TEST_F(PermissionManagerTest, ConcurrentGrantsLoseNothing)
{
    constexpr int kThreadCount = 8;
    const auto capabilities = allCases<Capability>();
    {
        PermissionManager manager(paths);
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreadCount; ++thread) {
            threads.emplace_back([&manager, &capabilities, thread] {
                const std::string own = "plugin." + std::to_string(thread);
                for (std::size_t index = 0; index < capabilities.size(); ++index) {
                    const std::string id(rawValue(capabilities[index]));
                    (void)manager.grant({id}, own);
                    if (index % kThreadCount == static_cast<std::size_t>(thread))
                        (void)manager.grant({id}, "shared");
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
    }
    PermissionManager reloaded(paths);
    for (int thread = 0; thread < kThreadCount; ++thread)
        EXPECT_EQ(reloaded.grantedCapabilities("plugin." + std::to_string(thread)).size(), capabilities.size());
    EXPECT_EQ(reloaded.grantedCapabilities("shared").size(), capabilities.size());
}

TEST(PermissionManager, AddedPermissionsAreNewIdsSortedWithoutRepeats)
{
    const struct {
        Ids oldIDs;
        Ids newIDs;
        Ids added;
    } cases[] = {
        {{}, {"network.read", "hosts.read", "network.read"}, {"hosts.read", "network.read"}},
        {{"hosts.read"}, {"hosts.write", "hosts.read", "clipboard.write"}, {"clipboard.write", "hosts.write"}},
        {{"a", "b"}, {"b", "a"}, {}},
        {{"a"}, {}, {}},
        {{}, {"b", "B", "a"}, {"B", "a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PermissionManager::addedPermissions(c.oldIDs, c.newIDs), c.added);
}

} // namespace
} // namespace tessra
