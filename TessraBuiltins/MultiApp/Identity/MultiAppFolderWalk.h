#pragma once

#include <filesystem>
#include <vector>

namespace tessra {

/// The application bundles under a folder, found the way the application manager and
/// the launcher find them, so that all three agree. A folder that is itself a ".app"
/// (any case) is the one bundle; otherwise a breadth-first walk lists folders up to
/// depth 3 below it (the folder is depth 0), skips hidden entries, plain files and
/// broken links, follows links to folders, never enters a bundle, and takes an
/// unreadable folder as empty. Entries of one folder come in name order.
struct MultiAppFolderWalk final {
    MultiAppFolderWalk() = delete;

    /// The bundles as found (links not resolved), in walk order. Never throws for what
    /// is on disk.
    [[nodiscard]] static std::vector<std::filesystem::path> bundles(const std::filesystem::path& folder);
};

} // namespace tessra
