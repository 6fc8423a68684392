/*
 * Decides which launcher items a filter string and a search text leave. selectedItems() turns the
 * filter into a predicate once, then goes through the items in order and keeps those that pass
 * both tests; filteredItems() copies what it points to. category() and group() build the prefixed
 * strings that selectedCategoryID() and selectedGroup() take apart, so both directions must share
 * the same prefixes.
 */
#include "TessraLauncher/Model/LauncherFilter.h"

#include "TessraCore/Foundation/UnicodeText.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace tessra {
namespace {

using Predicate = std::function<bool(const LauncherItem&)>;

/// The test of the base list `filter` selects; none for every item.
Predicate baseFilter(std::string_view filter, const std::vector<LauncherGroup>& groups)
{
    if (filter == LauncherFilter::kInstances)
        return [](const LauncherItem& item) { return item.kind == LauncherItem::Kind::instance; };
    if (filter == LauncherFilter::kSystem)
        return [](const LauncherItem& item) { return item.isSystem; };
    if (filter == LauncherFilter::kPlayCover)
        return [](const LauncherItem& item) { return item.isPlayCover; };
    if (auto categoryID = LauncherFilter::selectedCategoryID(filter)) {
        // The identifier is moved into the predicate, which outlives this function's locals. An
        // item without a category never equals a string, so it fails even for the bare filter
        // "category:".
        return [categoryID = std::move(*categoryID)](const LauncherItem& item) {
            return item.categoryID == categoryID;
        };
    }
    if (const auto group = LauncherFilter::selectedGroup(filter, groups)) {
        // The set makes the test of one item independent of the group's size. Identifiers in the
        // group that no item has are simply never asked for.
        std::unordered_set<std::string> members(group->itemIDs.begin(), group->itemIDs.end());
        return [members = std::move(members)](const LauncherItem& item) { return members.contains(item.id); };
    }
    // Reached by "all" as well as by unknown filters. Calling an empty std::function throws, so
    // selectedItems() checks it before use.
    return {};
}

} // namespace

std::string LauncherFilter::category(std::string_view categoryID)
{
    return std::string(kCategoryPrefix) + std::string(categoryID);
}

std::string LauncherFilter::group(const Uuid& groupID)
{
    return std::string(kGroupPrefix) + groupID.text();
}

std::optional<std::string> LauncherFilter::selectedCategoryID(std::string_view filter)
{
    if (!filter.starts_with(kCategoryPrefix))
        return std::nullopt;
    return std::string(filter.substr(kCategoryPrefix.size()));
}

std::optional<LauncherGroup> LauncherFilter::selectedGroup(std::string_view filter, const std::vector<LauncherGroup>& groups)
{
    if (!filter.starts_with(kGroupPrefix))
        return std::nullopt;
    // Text that is no valid UUID ends here, and baseFilter() then treats the filter like "all".
    const auto id = Uuid::parse(filter.substr(kGroupPrefix.size()));
    if (!id)
        return std::nullopt;
    const auto group = std::ranges::find(groups, *id, &LauncherGroup::id);
    if (group == groups.end())
        return std::nullopt;
    return *group;
}

std::vector<LauncherItem> LauncherFilter::filteredItems(const std::vector<LauncherItem>& items, std::string_view filter,
                                                        std::string_view query, const std::vector<LauncherGroup>& groups)
{
    std::vector<LauncherItem> selected;
    for (const LauncherItem* item : selectedItems(items, filter, query, groups))
        selected.push_back(*item);
    return selected;
}

// The pointers hold only while `items` lives and is not changed, so a temporary vector must not be
// passed.
std::vector<const LauncherItem*> LauncherFilter::selectedItems(const std::vector<LauncherItem>& items,
                                                               std::string_view filter, std::string_view query,
                                                               const std::vector<LauncherGroup>& groups)
{
    const Predicate base = baseFilter(filter, groups);
    // Done once for all items. A query of blanks alone becomes empty and rejects nothing.
    const std::string trimmedQuery = lowercased(trimmedWhitespace(query));
    std::vector<const LauncherItem*> selected;
    for (const auto& item : items) {
        if (base && !base(item))
            continue;
        if (!trimmedQuery.empty() && !matches(item, trimmedQuery))
            continue;
        selected.push_back(&item);
    }
    return selected;
}

// Compares the text as it stands, so the caller must have lower-cased the query. The query is
// sought as one piece within a single field: "edit text" does not find "text editor", and words
// spread over name and detail do not match.
bool LauncherFilter::matches(const LauncherItem& item, std::string_view lowercasedQuery)
{
    const auto holds = [lowercasedQuery](const std::string& text) {
        return text.find(lowercasedQuery) != std::string::npos;
    };
    return holds(item.lowercasedName) || holds(item.lowercasedDetail) || std::ranges::any_of(item.lowercasedKeywords, holds);
}

} // namespace tessra
