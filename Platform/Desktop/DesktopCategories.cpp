#include "Platform/Desktop/DesktopCategories.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tessra::DesktopCategories {
namespace {

constexpr std::string_view kPrefix = "public.app-category.";

struct CategoryRow {
    std::string_view desktopCategory;
    std::string_view applicationCategory;
};

constexpr std::array<CategoryRow, 14> kCategoryTable = {{
    {"Development", "developer-tools"},
    {"Education", "education"},
    {"Science", "education"},
    {"Game", "games"},
    {"Graphics", "graphics-design"},
    {"Office", "productivity"},
    {"AudioVideo", "music"},
    {"Audio", "music"},
    {"Video", "video"},
    {"Finance", "finance"},
    {"Photography", "photography"},
    {"Utility", "utilities"},
    {"System", "utilities"},
    {"Settings", "utilities"},
}};

bool lists(const std::vector<std::string>& categories, std::string_view category)
{
    return std::find(categories.begin(), categories.end(), category) != categories.end();
}

} // namespace

std::optional<std::string> applicationCategoryType(const std::vector<std::string>& categories)
{
    for (const std::string& category : categories) {
        if (category == "Network") {
            const bool social = lists(categories, "Chat") || lists(categories, "InstantMessaging");
            return std::string(kPrefix) + (social ? "social-networking" : "productivity");
        }
        const auto row = std::find_if(kCategoryTable.begin(), kCategoryTable.end(),
                                      [&](const CategoryRow& candidate) { return candidate.desktopCategory == category; });
        if (row != kCategoryTable.end())
            return std::string(kPrefix) + std::string(row->applicationCategory);
    }
    return std::nullopt;
}

} // namespace tessra::DesktopCategories
