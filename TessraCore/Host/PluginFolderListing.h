#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessra {

/// One listing of `Plugins/` and of every plug-in folder in it, read once at start-up and
/// handed to each step that looks through the plug-in folders (the recovery of aside
/// copies, the removal of leftover files), so no folder is listed twice. Only real folders
/// directly in `Plugins/` are listed, links are never followed, and each entry's type is
/// the one the listing gives.
struct PluginFolderListing {
    struct Entry {
        std::string name;
        /// A regular file, not a link to one.
        bool isRegularFile = false;
    };
    struct Folder {
        /// The folder's name in `Plugins/`: a plug-in id, or a hidden uninstall aside name.
        std::string name;
        std::vector<Entry> entries;
    };

    std::filesystem::path plugins;
    std::vector<Folder> folders;

    /// Lists `plugins`; a folder that cannot be listed (or a failure halfway) gives the
    /// entries read until then, and no `plugins` folder gives none.
    [[nodiscard]] static PluginFolderListing read(const std::filesystem::path& plugins) noexcept;
};

} // namespace tessra
