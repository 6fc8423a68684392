#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

TEST(MultiAppAdapters, TheTableHoldsFiveEntriesInOrder)
{
    const auto& all = MultiAppAdapters::all();
    std::vector<std::string> ids;
    for (const auto& adapter : all)
        ids.push_back(adapter.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"chromium", "electron", "wechat", "wecom", "generic"}));
    EXPECT_EQ(&all, &MultiAppAdapters::all());
    for (const auto& adapter : all) {
        EXPECT_EQ(adapter.version, "1.0");
        EXPECT_EQ(adapter.notes.size(), 1U);
        EXPECT_EQ(adapter.supportsProfile, adapter.profileArgument.has_value()) << adapter.id;
    }
    EXPECT_EQ(all[0].profileArgument, "--user-data-dir=%@");
    EXPECT_TRUE(all[1].requiresElectronFramework);
}

TEST(MultiAppAdapters, LookUpByIdIsExact)
{
    EXPECT_EQ(MultiAppAdapters::adapter(std::string_view("wecom"))->name, "企业微信");
    EXPECT_FALSE(MultiAppAdapters::adapter(std::string_view("Chromium")));
    EXPECT_FALSE(MultiAppAdapters::adapter(std::string_view("")));
}

TEST(MultiAppAdapters, AnApplicationGetsTheFirstMatchingEntryElseGeneric)
{
    const struct {
        const char* bundleIdentifier;
        bool electron;
        const char* adapter;
    } cases[] = {
        {"com.google.Chrome", false, "chromium"},
        {"com.google.Chrome.canary", false, "chromium"},
        {"org.chromium.Chromium", false, "chromium"},
        {"com.brave.Browser", false, "chromium"},
        {"com.google.chrome", false, "generic"},
        {"org.chromium", false, "generic"},
        {"com.tencent.xinWeChat", false, "wechat"},
        {"com.tencent.WeWorkMac", false, "wecom"},
        {"com.tencent.xinWeChat", true, "electron"},
        {"com.example.Editor", true, "electron"},
        {"com.example.Editor", false, "generic"},
        {"", false, "generic"},
    };
    for (const auto& c : cases) {
        MultiAppApplication app;
        app.bundleIdentifier = c.bundleIdentifier;
        app.structure.hasElectronFramework = c.electron;
        EXPECT_EQ(MultiAppAdapters::adapter(app).id, c.adapter) << c.bundleIdentifier << " " << c.electron;
    }
}

TEST(MultiAppAdapters, EveryEntryRoundTripsThroughJSON)
{
    for (const auto& adapter : MultiAppAdapters::all()) {
        const std::string text = JSONCoding::encode(adapter, false);
        EXPECT_EQ(JSONCoding::decode<MultiAppAdapter>(text), adapter);
        EXPECT_EQ(text.find("profileArgument") != std::string::npos, adapter.profileArgument.has_value());
    }
}

} // namespace
} // namespace tessra
