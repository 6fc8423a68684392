#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace osascript {

/// Empties a freedesktop Trash folder: the contents of files/, info/ and expunged/,
/// and the directorysizes cache. Read-only folders inside are made writable first
/// (some tools keep their caches read-only); links are removed, never followed.
struct TrashEmptier final {
    TrashEmptier() = delete;

    /// Removes what it can and goes on after a failure; returns "<entry>: <reason>"
    /// for each entry that stayed.
    [[nodiscard]] static std::vector<std::string> empty(const std::filesystem::path& trash);
};

} // namespace osascript
