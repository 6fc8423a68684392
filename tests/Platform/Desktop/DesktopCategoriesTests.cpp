#include "Platform/Desktop/DesktopCategories.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

TEST(DesktopCategories, TheFirstCategoryWithALauncherCategoryDecides)
{
    const struct {
        std::vector<std::string> categories;
        std::optional<std::string> expected;
    } cases[] = {
        {{"Development", "IDE"}, "public.app-category.developer-tools"},
        {{"Education"}, "public.app-category.education"},
        {{"Science", "Math"}, "public.app-category.education"},
        {{"Game", "ArcadeGame"}, "public.app-category.games"},
        {{"Graphics", "Photography"}, "public.app-category.graphics-design"},
        {{"Photography", "Graphics"}, "public.app-category.photography"},
        {{"Office", "Finance"}, "public.app-category.productivity"},
        {{"Finance"}, "public.app-category.finance"},
        {{"AudioVideo", "Video", "Player"}, "public.app-category.music"},
        {{"Audio"}, "public.app-category.music"},
        {{"Video"}, "public.app-category.video"},
        {{"Network", "WebBrowser"}, "public.app-category.productivity"},
        {{"Network", "Chat"}, "public.app-category.social-networking"},
        {{"InstantMessaging", "Network"}, "public.app-category.social-networking"},
        {{"Utility", "TextEditor"}, "public.app-category.utilities"},
        {{"System", "TerminalEmulator"}, "public.app-category.utilities"},
        {{"Settings"}, "public.app-category.utilities"},
        {{"GTK", "TextEditor", "Office"}, "public.app-category.productivity"},
        {{"GTK", "Chat"}, std::nullopt},
        {{}, std::nullopt},
        {{"development"}, std::nullopt},
    };
    for (const auto& row : cases) {
        std::string listed;
        for (const auto& category : row.categories)
            listed += category + ";";
        EXPECT_EQ(DesktopCategories::applicationCategoryType(row.categories), row.expected) << listed;
    }
}

} // namespace
} // namespace tessra
