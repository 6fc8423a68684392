#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tessra {

/// The bytes of the regular file at `path` (links followed) when it holds at most
/// `maximumBytes`; nothing when it is missing, unreadable, no regular file or larger.
[[nodiscard]] std::optional<std::string> readFileUpTo(const std::filesystem::path& path, std::size_t maximumBytes) noexcept;

} // namespace tessra
