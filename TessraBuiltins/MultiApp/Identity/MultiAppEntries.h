#pragma once

#include <filesystem>

/// Entries of the multi-app folders as the service looks at them: links are never followed.
namespace tessra::MultiAppEntries {

/// Something is at `path`, a broken link included.
[[nodiscard]] bool entryExists(const std::filesystem::path& path) noexcept;

/// Removes the entry at `path`, links not followed, with everything in it; nothing there,
/// or what cannot be removed, is left as it is.
void removeEntry(const std::filesystem::path& path) noexcept;

} // namespace tessra::MultiAppEntries
