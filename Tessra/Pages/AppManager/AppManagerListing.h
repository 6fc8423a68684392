#pragma once

#include "TessraBuiltins/AppManager/ManagedApplication.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Which applications the application manager's grid shows, and in what order.
namespace tessra::AppManagerListing {

/// Sizes in bytes by application path.
using Sizes = std::map<std::string, std::int64_t, std::less<>>;

/// `text` without horizontal white space at either end: spaces, tabs and the other Unicode
/// space separators. Line breaks stay.
[[nodiscard]] std::string_view trimmedHorizontalSpace(std::string_view text) noexcept;

/// `applications` in scan order, without the system's own unless `includeSystem`; with a
/// query (trimmed of horizontal space) only those whose name or bundle identifier contains
/// it, both compared in canonical lower-case form; with `sortBySize` ordered largest first
/// (an unmeasured one counting 0), keeping scan order among equal sizes.
[[nodiscard]] std::vector<ManagedApplication> displayed(const std::vector<ManagedApplication>& applications,
                                                        bool includeSystem, std::string_view query, bool sortBySize,
                                                        const Sizes& sizes);

} // namespace tessra::AppManagerListing
