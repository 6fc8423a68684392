#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace tessra {

/// When the contents of `path` (links followed) last changed, in whole seconds; none when
/// it cannot be read.
[[nodiscard]] std::optional<std::chrono::system_clock::time_point> modificationTime(const std::filesystem::path& path);

} // namespace tessra
