#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessra {
namespace {

const std::vector<std::string> kChinese{"zh-Hans"};
const std::vector<std::string> kEnglish{"en"};
constexpr const char* kPlugin = "cn.tessra.plugin.systeminfo";

constexpr const char* kChineseTable = R"({"cn.tessra.plugin.systeminfo": {"name": "系统信息", "strings": {"row.kernel": "内核"}}})";
constexpr const char* kEnglishTable = R"({"cn.tessra.plugin.systeminfo": {"name": "System Information", "strings": {"row.kernel": "Kernel"}}})";

TEST(BundledLocalizations, EachTableThatDecodesIsRegisteredUnderItsLanguage)
{
    const struct {
        const char* what;
        const char* chinese;
        const char* english;
        const char* chineseName; // the name a Chinese reader sees; "" for none
        const char* englishName;
    } cases[] = {
        {"both decode", kChineseTable, kEnglishTable, "系统信息", "System Information"},
        {"Chinese is not JSON", "{\"cn.tessra.plugin.systeminfo\": ", kEnglishTable, "System Information",
         "System Information"},
        {"English has a wrong type", kChineseTable, R"({"cn.tessra.plugin.systeminfo": {"name": 3}})", "系统信息", ""},
        {"English is empty", kChineseTable, "", "系统信息", ""},
        {"Chinese is an array", "[]", kEnglishTable, "System Information", "System Information"},
        {"neither decodes", "", "nonsense", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PluginLocalizationStore store;
        TessraBuiltins::registerBundledLocalizations(store, c.chinese, c.english);
        // Without a table of its own, Chinese falls back to English, as every lookup does.
        EXPECT_EQ(store.metadata(kPlugin, kChinese).value_or(PluginLocalizedMetadata{}).name.value_or(""),
                  c.chineseName);
        EXPECT_EQ(store.metadata(kPlugin, kEnglish).value_or(PluginLocalizedMetadata{}).name.value_or(""),
                  c.englishName);
    }
}

TEST(BundledLocalizations, TheCompiledInTablesServeBothLanguages)
{
    PluginLocalizationStore store;
    TessraBuiltins::registerBundledLocalizations(store);
    const struct {
        const char* pluginID;
        const char* key;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"cn.tessra.plugin.systeminfo", "row.kernel", "内核", "Kernel"},
        {"cn.tessra.plugin.storagecleaner", "confirm.cleanCache.word", "清理", "clean"},
        {"cn.tessra.plugin.launchpad", "app.category.games", "游戏", "Games"},
        {"cn.tessra.plugin.multiapp", "tab.library", "应用库", "Library"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.string(c.key, c.pluginID, kChinese), c.chinese) << c.key;
        EXPECT_EQ(store.string(c.key, c.pluginID, kEnglish), c.english) << c.key;
        EXPECT_EQ(store.string(c.key, c.pluginID, {"en-GB", "zh-Hans"}), c.chinese) << c.key;
    }
    EXPECT_EQ(store.string("no.such.key", "cn.tessra.plugin.systeminfo", kChinese), "no.such.key");
    EXPECT_EQ(store.permissionReason("network.read", "cn.tessra.plugin.systeminfo", "", kEnglish),
              "Reads the network interface, its IPv4 address and the gateway.");
}

} // namespace
} // namespace tessra
