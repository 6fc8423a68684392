#pragma once

#include <filesystem>

namespace tessra::FolderRemover {

/// Removes everything inside the folder open at `folder`, never following a link:
/// links are removed as links. Folders whose mode keeps their owner out (stored
/// read-only) are opened up first. Throws `std::runtime_error` at the first entry
/// that cannot be removed.
void removeContents(int folder);

/// Removes the folder `path` and everything inside it; `path` itself must be a
/// folder, not a link to one. Throws `std::runtime_error`.
void remove(const std::filesystem::path& path);

} // namespace tessra::FolderRemover
