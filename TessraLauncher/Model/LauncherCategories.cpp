/*
 * Counts the launcher items in each application category and gives the resulting chips their order
 * and titles. categories() counts and then sorts with precedes(), which needs title() only when
 * two counts are equal. Nothing is kept between calls.
 */
#include "TessraLauncher/Model/LauncherCategories.h"

#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Foundation/NaturalOrder.h"
#include "TessraCore/Package/PluginText.h"

#include <algorithm>
#include <map>

namespace tessra {
namespace {

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through untouched, and the
// locale has no influence.
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// "social-networking" → "Social Networking".
std::string capitalisedWords(std::string_view suffix)
{
    std::string title(suffix);
    bool startOfWord = true;
    for (char& c : title) {
        if (c == '-')
            c = ' ';
        const bool isBlank = c == ' ';
        if (!isBlank)
            c = startOfWord ? asciiUpper(c) : asciiLower(c);
        // The next character starts a word only after a blank, so "role-PLAYING" becomes "Role
        // Playing".
        startOfWord = isBlank;
    }
    return title;
}

} // namespace

std::vector<LauncherCategory> LauncherCategories::categories(const std::vector<LauncherItem>& items,
                                                             const std::optional<std::string>& selectedCategoryID,
                                                             const NaturalOrder& order)
{
    std::map<std::string, int, std::less<>> counts;
    for (const auto& item : items) {
        if (item.categoryID)
            ++counts[*item.categoryID];
    }
    // Adds nothing when the category was already counted. Otherwise the selected chip stays in the
    // list with 0, even after its last item is gone.
    if (selectedCategoryID)
        counts.try_emplace(*selectedCategoryID, 0);
    std::vector<LauncherCategory> categories;
    categories.reserve(counts.size());
    for (const auto& [id, count] : counts)
        categories.push_back({id, count});
    // The map delivers the categories by identifier, and the stable sort keeps that order where
    // count and title are both equal, so such chips do not swap places between calls.
    std::ranges::stable_sort(categories, [&order](const LauncherCategory& a, const LauncherCategory& b) {
        return precedes(a, b, order);
    });
    return categories;
}

bool LauncherCategories::precedes(const LauncherCategory& a, const LauncherCategory& b, const NaturalOrder& order)
{
    if (a.count != b.count)
        return a.count > b.count;
    return order.compare(title(a.id), title(b.id)) < 0;
}

std::string LauncherCategories::title(std::string_view categoryID)
{
    if (!categoryID.starts_with(kApplicationCategoryPrefix))
        return std::string(categoryID);
    const std::string_view suffix = categoryID.substr(kApplicationCategoryPrefix.size());
    const std::string key = "app.category." + std::string(suffix);
    // A lookup that returns the key itself counts as having no text, and the title is then built
    // from the suffix.
    std::string text = PluginText::string(key, LauncherPlugin::pluginID);
    if (text != key)
        return text;
    return capitalisedWords(suffix);
}

} // namespace tessra
