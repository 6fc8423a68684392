#pragma once

#include <QString>

#include <string_view>

namespace tessra {

/// The fallback icon symbol of a plug-in by its category, matched exactly (case counts):
/// unknown categories and none get the puzzle piece.
[[nodiscard]] QString categorySymbol(std::string_view category);

} // namespace tessra
