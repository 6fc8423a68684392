#include "TessraBuiltins/Catalog/AppManagerPlugin.h"
#include "TessraBuiltins/Catalog/BuiltinCommandTable.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Catalog/SecurityFixPlugin.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Package/Capability.h"
#include "TessraCore/Package/ManifestValidator.h"

#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessra {
namespace {

TEST(BuiltinCommandTable, MapsEachIdToItsHandler)
{
    EXPECT_TRUE(builtinCommandTable({}).empty());

    const auto table = builtinCommandTable({
        {"tool.first", [](const BuiltinCommandContext&) { return CommandResult::ok("first"); }},
        {"tool.second", [](const BuiltinCommandContext& context) { return CommandResult::ok(context.commandID); }},
    });
    ASSERT_EQ(table.size(), 2u);
    const test::TemporaryDirectory root;
    LoggingCenter logging{PluginPaths(root / "data")};
    const BuiltinCommandContext context{"cn.example.tool", "tool.second", {}, nullptr, nullptr,
                                        PluginLogger("cn.example.tool", logging), HostEnvironment{}};
    EXPECT_EQ(table.at("tool.first")(context).message, "first");
    EXPECT_EQ(table.find(std::string_view("tool.second"))->second(context).message, "tool.second");
}

TEST(BuiltinCommandTableDeathTest, AnIdListedTwiceStopsTheProgram)
{
    const auto handler = [](const BuiltinCommandContext&) { return CommandResult::ok(""); };
    EXPECT_DEATH((void)builtinCommandTable({{"tool.run", handler}, {"tool.other", handler}, {"tool.run", handler}}),
                 "builtinCommandTable: duplicate command id tool.run");
}

struct ExpectedBuiltin {
    BuiltinPluginDescriptor descriptor;
    const char* id;
    const char* page;
    const char* name;
    const char* category;
    const char* icon;
    const char* group;
    std::int64_t order;
    std::vector<std::string> capabilities;
};

std::vector<ExpectedBuiltin> expectedBuiltins()
{
    return {
        {SystemInfoPlugin::descriptor(), "cn.tessra.plugin.systeminfo", "systemInfo", "系统信息", "system",
         "info.circle", "group.system", 10, {"system.info.read", "network.read"}},
        {AppManagerPlugin::descriptor(), "cn.tessra.plugin.appmanager", "appManager", "应用管理", "system",
         "square.grid.3x3", "group.system", 20, {}},
        {SecurityFixPlugin::descriptor(), "cn.tessra.plugin.securityfix", "securityFix", "安全修复", "system",
         "lock.shield", "group.system", 30, {}},
        {StorageCleanerPlugin::descriptor(), "cn.tessra.plugin.storagecleaner", "storageCleaner", "存储清理", "files",
         "internaldrive", "group.file", 10, {}},
        {LauncherPlugin::descriptor(), "cn.tessra.plugin.launchpad", "launcher", "启动台", "productivity",
         "square.grid.2x2", "group.productivity", 10, {}},
    };
}

TEST(BuiltinDescriptors, EachNamesItsPageSidebarEntryAndCapabilities)
{
    for (const auto& expected : expectedBuiltins()) {
        SCOPED_TRACE(expected.id);
        const PluginManifest& manifest = expected.descriptor.manifest;
        EXPECT_EQ(manifest.id, expected.id);
        EXPECT_EQ(expected.descriptor.pageIdentifier, expected.page);
        EXPECT_EQ(manifest.name, expected.name);
        EXPECT_EQ(manifest.category, expected.category);
        EXPECT_EQ(manifest.icon, expected.icon);
        EXPECT_EQ(manifest.navigation, (PluginNavigation{expected.name, expected.group, expected.order, expected.icon}));
        EXPECT_EQ(manifest.permissionIDs(), expected.capabilities);
        EXPECT_FALSE(manifest.description.value_or("").empty());
        EXPECT_EQ(manifest.publisher, (PluginPublisher{"cn.tessra.official", "Tessra"}));
        EXPECT_EQ(manifest.runtime, (PluginRuntime{PluginRuntimeType::native, std::nullopt}));
        EXPECT_EQ(manifest.update, (PluginUpdateSettings{UpdateChannel::stable, UpdatePolicy::manual}));
        // The pages call their services directly: nothing to dispatch.
        EXPECT_TRUE(manifest.commands.empty());
        EXPECT_TRUE(expected.descriptor.commands.empty());
        EXPECT_FALSE(expected.descriptor.page());
    }
}

TEST(BuiltinDescriptors, ManifestsPassValidationOnTheHostAndSurviveTheirJSONForm)
{
    const HostEnvironment host = HostEnvironment::current("2.1.0", false);
    for (const auto& expected : expectedBuiltins()) {
        SCOPED_TRACE(expected.id);
        const PluginManifest& manifest = expected.descriptor.manifest;
        EXPECT_NO_THROW(ManifestValidator::validate(manifest));
        EXPECT_NO_THROW(ManifestValidator::checkCompatibility(manifest, host));
        // The registry stores the manifest in its file and reads it back.
        EXPECT_EQ(JSONCoding::decode<PluginManifest>(JSONCoding::encode(manifest, false)), manifest);
        // A built-in is only ever granted low-risk capabilities; it must ask for no other.
        for (const auto& permission : manifest.permissions) {
            const auto capability = fromRawValue<Capability>(permission.id);
            ASSERT_TRUE(capability) << permission.id;
            EXPECT_EQ(risk(*capability), PermissionRisk::low) << permission.id;
            EXPECT_FALSE(permission.reason.empty());
        }
    }
}

TEST(TessraBuiltins, TheCatalogHoldsEveryBuiltinAndRegistersTheirTexts)
{
    PluginLocalizationStore::shared().removeEntries(SystemInfoPlugin::pluginID);
    const BuiltinCatalog catalog = TessraBuiltins::makeCatalog();

    std::vector<std::string> ids;
    for (const auto& [id, descriptor] : catalog.descriptors())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"cn.tessra.plugin.appmanager", "cn.tessra.plugin.launchpad",
                                             "cn.tessra.plugin.multiapp", "cn.tessra.plugin.securityfix", "cn.tessra.plugin.storagecleaner",
                                             "cn.tessra.plugin.systeminfo"}));
    for (const auto& expected : expectedBuiltins()) {
        const BuiltinPluginDescriptor* descriptor = catalog.descriptor(expected.id);
        ASSERT_NE(descriptor, nullptr) << expected.id;
        EXPECT_EQ(descriptor->manifest, expected.descriptor.manifest);
        EXPECT_EQ(descriptor->pageIdentifier, expected.page);
    }
    EXPECT_EQ(PluginLocalizationStore::shared().string("row.kernel", SystemInfoPlugin::pluginID, {"en"}), "Kernel");
}

} // namespace
} // namespace tessra
