#pragma once

#include <QString>

#include <optional>
#include <string>

namespace tessra {

/// The symbol a plug-in without an icon of its own shows, by its category, matched
/// exactly; an unknown category or none gives "puzzlepiece.extension".
[[nodiscard]] QString categorySymbol(const std::optional<std::string>& category);

} // namespace tessra
