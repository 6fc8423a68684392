#pragma once

#include <filesystem>
#include <vector>

namespace tessra::FolderListing {

/// The entries of `folder` whose names do not start with ".", in name order. An
/// unlistable folder has none; an error midway keeps what was listed before it. Never
/// throws for what is on disk.
[[nodiscard]] std::vector<std::filesystem::path> visibleEntries(const std::filesystem::path& folder);

} // namespace tessra::FolderListing
