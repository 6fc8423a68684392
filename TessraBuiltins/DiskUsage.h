#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

/// Sizes on disk as the system's disk-usage tool counts them.
namespace tessra::DiskUsage {

/// The KiB count that `du -sk` gives for `path`, in bytes; nothing when the tool
/// cannot run or gives no number. Its exit status is ignored: it still counts when
/// some entries are unreadable. Blocks while the tool runs.
[[nodiscard]] std::optional<std::int64_t> bytes(const std::filesystem::path& path) noexcept;

} // namespace tessra::DiskUsage
