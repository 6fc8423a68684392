#pragma once

#include "TessraLauncher/Model/LauncherCategory.h"
#include "TessraLauncher/Model/LauncherItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class NaturalOrder;

/// The category chips of the launcher: which there are, their order and their titles.
/// Titles are looked up afresh at every use.
struct LauncherCategories final {
    LauncherCategories() = delete;

    static constexpr std::string_view kApplicationCategoryPrefix = "public.app-category.";

    /// One category per identifier that an item of `items` has, with its count, plus
    /// `selectedCategoryID` with count 0 when no item has it; sorted by `precedes`.
    [[nodiscard]] static std::vector<LauncherCategory> categories(const std::vector<LauncherItem>& items,
                                                                  const std::optional<std::string>& selectedCategoryID,
                                                                  const NaturalOrder& order);
    /// The larger count first; equal counts by title in natural order.
    [[nodiscard]] static bool precedes(const LauncherCategory& a, const LauncherCategory& b, const NaturalOrder& order);
    /// "public.app-category.<suffix>": the launcher's text "app.category.<suffix>", else the
    /// suffix's words capitalised ("Developer Tools"); any other identifier as it stands.
    [[nodiscard]] static std::string title(std::string_view categoryID);
};

} // namespace tessra
