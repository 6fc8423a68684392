#pragma once

#include <string>
#include <string_view>

namespace tessra {

/// `text` as a string literal of the scripts osascript runs: backslashes doubled, double
/// quotes escaped, in double quotes.
[[nodiscard]] std::string scriptStringLiteral(std::string_view text);

} // namespace tessra
