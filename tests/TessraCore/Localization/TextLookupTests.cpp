#include "TessraCore/Foundation/HostLanguage.h"
#include "TessraCore/Foundation/HostStringTables.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraCore/Package/Capability.h"
#include "TessraCore/Package/PluginCommandDeclaration.h"
#include "TessraCore/Package/PluginPermissionDeclaration.h"

#include "tests/Support/PreferredLanguagesTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tessra {
namespace {

using HostStrings = test::PreferredLanguagesTest;

TEST(HostStringTables, EveryLanguageDecodesAndHoldsTheSameKeys)
{
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& table : HostStringTables::embedded()) {
        const auto texts = JSONCoding::decode<std::map<std::string, std::string>>(table.json);
        for (const auto& [key, text] : texts) {
            keys[std::string(table.language)].insert(key);
            EXPECT_FALSE(text.empty()) << table.language << " " << key;
        }
    }
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys["en"], keys["zh-Hans"]);
}

TEST_F(HostStrings, FollowTheBestMatchingLanguageAtTheTimeOfTheCall)
{
    const struct {
        const char* languages;
        const char* expected;
        const char* language;
    } cases[] = {
        {"zh_CN", "修改 Hosts", "zh-Hans"},
        {"zh_TW:en_US", "Modify Hosts", "en"},
        {"zh", "修改 Hosts", "zh-Hans"},
        {"en_GB:zh_CN", "修改 Hosts", "zh-Hans"},
        {"en_US", "Modify Hosts", "en"},
        {"ja_JP", "Modify Hosts", "en"},
        {"C", "Modify Hosts", "en"},
    };
    for (const auto& c : cases) {
        prefer(c.languages);
        EXPECT_EQ(L10n::string("capability.hosts.write"), c.expected) << c.languages;
        EXPECT_EQ(HostLanguage::current(), c.language) << c.languages;
    }
}

TEST_F(HostStrings, MissingKeysStandForThemselvesAndFormatSafely)
{
    prefer("zh_CN");
    EXPECT_EQ(L10n::string("no.such.key"), "no.such.key");
    EXPECT_EQ(L10n::format("%@ 已安装 %d%%", {"Hosts", 2}), "Hosts 已安装 2%");
    EXPECT_EQ(L10n::format("%s%s%s", {"a"}), "a%s%s");
}

TEST_F(HostStrings, NameEveryCapabilityInEachLanguage)
{
    for (const Capability capability : allCases<Capability>()) {
        const std::string key = "capability." + std::string(rawValue(capability));
        prefer("zh_CN");
        EXPECT_EQ(displayName(capability), localizedName(capability)) << key;
        EXPECT_NE(L10n::string(key), key);
        prefer("en_US");
        EXPECT_NE(displayName(capability), localizedName(capability)) << key;
        EXPECT_EQ(displayName(capability), L10n::string(key));
    }
    prefer("en");
    EXPECT_EQ(displayName(Capability::hostsWrite), "Modify Hosts");
}

using PluginTexts = test::PreferredLanguagesTest;

TEST_F(PluginTexts, UseTheSharedStoreAndTheCurrentLanguages)
{
    const std::string plugin = "cn.example.plugin-text";
    PluginLocalizedMetadata chinese;
    chinese.strings = PluginLocalizedMetadata::TextMap{{"title", "标题"}, {"count", "%2$d 个，共 %1$d 个"}};
    PluginLocalizedMetadata english;
    english.strings = PluginLocalizedMetadata::TextMap{{"title", "Title"}, {"onlyEnglish", "English"},
                                                       {"hostile", "%s%n%s%s"}};
    PluginLocalizationStore::shared().registerTable({{plugin, chinese}}, "zh-Hans");
    PluginLocalizationStore::shared().registerTable({{plugin, english}}, "en");

    prefer("zh_CN:en");
    EXPECT_EQ(PluginText::string("title", plugin), "标题");
    EXPECT_EQ(PluginText::string("onlyEnglish", plugin), "English");
    EXPECT_EQ(PluginText::string("neither", plugin), "neither");
    EXPECT_EQ(PluginText::format("count", plugin, {9, 3}), "3 个，共 9 个");
    EXPECT_EQ(PluginText::format("hostile", plugin, {"x"}), "x%n%s%s");

    prefer("en_US");
    EXPECT_EQ(PluginText::string("title", plugin), "Title");
}

TEST_F(PluginTexts, ReasonsAndDescriptionsFallBackToTheManifest)
{
    const std::string plugin = "cn.example.declarations";
    PluginLocalizedMetadata english;
    english.permissions = PluginLocalizedMetadata::TextMap{{"hosts.write", "Blocks trackers"}};
    english.commands = PluginLocalizedMetadata::TextMap{{"flush", "Flushes the DNS cache"}};
    PluginLocalizationStore::shared().registerTable({{plugin, english}}, "en");
    prefer("en_US");

    const PluginPermissionDeclaration hostsWrite{"hosts.write", "修改 hosts 以拦截", PermissionRisk::high};
    const PluginPermissionDeclaration clipboard{"clipboard.write", "复制结果", PermissionRisk::low};
    EXPECT_EQ(PluginText::permissionReason(hostsWrite, plugin), "Blocks trackers");
    EXPECT_EQ(PluginText::permissionReason(clipboard, plugin), "复制结果");
    EXPECT_EQ(PluginText::permissionReason(hostsWrite, "cn.example.unknown"), "修改 hosts 以拦截");
    EXPECT_EQ(PluginText::commandDescription({"flush", "刷新"}, plugin), "Flushes the DNS cache");
    EXPECT_EQ(PluginText::commandDescription({"other", "其他"}, plugin), "其他");
}

} // namespace
} // namespace tessra
