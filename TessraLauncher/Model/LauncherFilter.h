#pragma once

#include "TessraLauncher/Model/LauncherGroup.h"
#include "TessraLauncher/Model/LauncherItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

/// The launcher's filter identifiers and search: which items a filter and a query select.
struct LauncherFilter final {
    LauncherFilter() = delete;

    static constexpr std::string_view kAll = "all";
    static constexpr std::string_view kInstances = "instances";
    static constexpr std::string_view kSystem = "system";
    static constexpr std::string_view kPlayCover = "playcover";
    static constexpr std::string_view kCategoryPrefix = "category:";
    static constexpr std::string_view kGroupPrefix = "group:";

    /// "category:" + `categoryID`.
    [[nodiscard]] static std::string category(std::string_view categoryID);
    /// "group:" + the group's UUID text.
    [[nodiscard]] static std::string group(const Uuid& groupID);

    /// The text after "category:", when `filter` starts with it.
    [[nodiscard]] static std::optional<std::string> selectedCategoryID(std::string_view filter);
    /// The first of `groups` whose id `filter` names ("group:" + valid UUID text).
    [[nodiscard]] static std::optional<LauncherGroup> selectedGroup(std::string_view filter,
                                                                    const std::vector<LauncherGroup>& groups);

    /// The items of `items` that `filter` and `query` select, in their order. An unknown
    /// filter, or one naming a malformed or missing group, selects every item; the query,
    /// trimmed and lower-cased, must be part of an item's lower-cased name, detail or one
    /// of its keywords. O(items × text length).
    [[nodiscard]] static std::vector<LauncherItem> filteredItems(const std::vector<LauncherItem>& items,
                                                                 std::string_view filter, std::string_view query,
                                                                 const std::vector<LauncherGroup>& groups);
    /// The same items, not copied: pointers into `items`.
    [[nodiscard]] static std::vector<const LauncherItem*> selectedItems(const std::vector<LauncherItem>& items,
                                                                        std::string_view filter, std::string_view query,
                                                                        const std::vector<LauncherGroup>& groups);
    /// Whether `item` holds `lowercasedQuery` (not empty) in its name, detail or keywords.
    [[nodiscard]] static bool matches(const LauncherItem& item, std::string_view lowercasedQuery);
};

} // namespace tessra
