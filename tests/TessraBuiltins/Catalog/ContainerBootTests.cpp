#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/ManualMainQueue.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/NavigationRegistry.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Host/PluginRuntimeManager.h"
#include "TessraCore/Host/TessraServices.h"

#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tessra {
namespace {

/// What the sidebar shows of an entry.
struct Entry {
    std::string pluginID, title, group, page;
    std::int64_t order;
    friend bool operator==(const Entry&, const Entry&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Entry& entry)
    {
        return out << entry.pluginID << " " << entry.title << " " << entry.group << "/" << entry.order << " "
                   << entry.page;
    }
};

/// A data root of its own and a main queue the test drains, as the program's model has.
class ContainerBootTest : public testing::Test {
protected:
    void SetUp() override { m_previousQueue = MainQueue::install(m_mainQueue); }
    void TearDown() override
    {
        m_mainQueue->drain();
        MainQueue::install(m_previousQueue);
    }

    [[nodiscard]] std::unique_ptr<TessraServices> bootedServices() const
    {
        auto services = std::make_unique<TessraServices>(paths, HostEnvironment::current("2.1.0", true),
                                                         TessraBuiltins::makeCatalog(), std::vector<RepositoryConfig>{});
        services->bootstrap();
        return services;
    }

    test::TemporaryDirectory root;
    const PluginPaths paths{root / "data"};

private:
    const std::shared_ptr<ManualMainQueue> m_mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<MainQueue> m_previousQueue;
};

TEST_F(ContainerBootTest, TheRealCatalogBootsEveryBuiltinEnabledWithItsGrantsAndSidebarEntries)
{
    const auto services = bootedServices();

    const std::vector<std::string> ids{"cn.tessra.plugin.systeminfo", "cn.tessra.plugin.appmanager",
                                       "cn.tessra.plugin.securityfix", "cn.tessra.plugin.storagecleaner",
                                       "cn.tessra.plugin.launchpad", "cn.tessra.plugin.multiapp"};
    EXPECT_EQ(services->registry().installedCount(), ids.size());
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        const auto record = services->registry().plugin(id);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->enabled);
        EXPECT_EQ(record->source, PluginSource::builtin());
        EXPECT_EQ(record->lastError, std::nullopt);
        EXPECT_TRUE(services->runtime().isActive(id));
        const std::set<std::string> expectedGrants = id == "cn.tessra.plugin.systeminfo"
            ? std::set<std::string>{"network.read", "system.info.read"}
            : std::set<std::string>{};
        EXPECT_EQ(services->permissions().grantedCapabilities(id), expectedGrants);
    }

    std::vector<Entry> entries;
    for (const auto& entry : services->navigation().entries())
        entries.push_back({entry.pluginID, entry.title, entry.group, entry.pageIdentifier.value_or(""), entry.order});
    // Texts in the preferred language of the test run, zh-Hans.
    const std::vector<Entry> expected{
        {"cn.tessra.plugin.systeminfo", "系统信息", "group.system", "systemInfo", 10},
        {"cn.tessra.plugin.appmanager", "应用管理", "group.system", "appManager", 20},
        {"cn.tessra.plugin.securityfix", "安全修复", "group.system", "securityFix", 30},
        {"cn.tessra.plugin.storagecleaner", "存储清理", "group.file", "storageCleaner", 10},
        {"cn.tessra.plugin.launchpad", "启动台", "group.productivity", "launcher", 10},
        {"cn.tessra.plugin.multiapp", "多开管理器", "group.productivity", "multiApp", 20},
    };
    EXPECT_EQ(entries, expected);
}

TEST_F(ContainerBootTest, ANextStartFindsTheSameBuiltinsAgain)
{
    (void)bootedServices();
    const auto again = bootedServices();
    EXPECT_EQ(again->registry().installedCount(), 6u);
    for (const auto& record : again->registry().all())
        EXPECT_TRUE(record.enabled) << record.manifest.id;
    EXPECT_EQ(again->navigation().entries().size(), 6u);
}

} // namespace
} // namespace tessra
