#pragma once

#include <filesystem>
#include <vector>

namespace tessra {

/// The application bundles under a folder, found the same way by the application manager,
/// the multi-app scanner and the launcher, so that they all agree. A folder that is itself
/// a ".app" (any case) is the one bundle; otherwise a breadth-first walk lists folders up
/// to depth 3 below it (the folder is depth 0), skips hidden entries, plain files and
/// broken links, follows links to folders, never enters a bundle, and takes an unreadable
/// folder as empty. Entries of one folder come in name order.
struct ApplicationFolderWalk final {
    ApplicationFolderWalk() = delete;

    /// The bundles as found below the folder, "." and ".." and a final "/" of it taken
    /// away (links not resolved), in walk order. Never throws for what is on disk.
    [[nodiscard]] static std::vector<std::filesystem::path> bundles(std::filesystem::path folder);
};

} // namespace tessra
