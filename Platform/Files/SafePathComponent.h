#pragma once

#include <string_view>

namespace tessra {

/// True when `name` can stand as exactly one path component: not "", "." or "..",
/// and free of "/", "\" and control characters.
[[nodiscard]] bool isSafePathComponent(std::string_view name) noexcept;

} // namespace tessra
