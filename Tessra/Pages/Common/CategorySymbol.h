#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// The fallback icon symbol of a plug-in by its category, matched exactly (case counts):
/// unknown categories and none get the puzzle piece.
[[nodiscard]] QString categorySymbol(std::string_view category);

/// The symbol a plug-in is drawn with wherever it has no icon image, the same on every
/// page: the one its manifest names for its sidebar entry, else its category's.
[[nodiscard]] QString pluginSymbol(const std::optional<std::string>& navigationIcon,
                                   const std::optional<std::string>& category);

} // namespace tessra
