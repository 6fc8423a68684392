#pragma once

#include "TessraBuiltins/RemovalCount.h"
#include "TessraBuiltins/StorageCleaner/CleanerTarget.h"
#include "TessraBuiltins/StorageCleaner/LargeFile.h"

#include "Platform/ToolRunner.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tessra {

/// The storage cleaner's work: cache, log and developer-cache targets, the Trash and
/// large files. Every call blocks its caller; callers keep the slow ones (marked) off
/// the main thread. Only caches are ever targets: never a tool's data, settings,
/// credentials, images or volumes.
struct StorageCleanerService final {
    StorageCleanerService() = delete;

    /// The targets of `kind` in their fixed order, with the user's folders of now.
    [[nodiscard]] static std::vector<CleanerTarget> targets(CleanerTarget::Kind kind) noexcept;

    /// The bytes on disk under the target's existing paths (`du -sk`); a path that
    /// cannot be measured counts 0. Slow.
    [[nodiscard]] static std::int64_t size(const CleanerTarget& target) noexcept;

    /// Moves to the Trash every entry of each cache or log folder, and each developer
    /// folder itself; counts items. A path is cleaned only when, with its links
    /// resolved, it lies inside the home folder (not the home folder itself) at least
    /// three levels down, or under "/Library/Logs/"; and no item that is, holds or lies
    /// inside the data root or the Trash is moved. A path that is itself a symbolic link
    /// is skipped, counted as failed and logged; entries that are links go to the Trash
    /// as links, never followed.
    static RemovalCount clean(const std::vector<CleanerTarget>& targets) noexcept;

    /// Empties the Trash through the Finder's script. Throws the tool's start failure
    /// (`std::filesystem::filesystem_error`), and `StorageCleanerError` with its exit
    /// status and message when it fails.
    static void emptyTrash(const ToolRunner& tools = ToolRunner());

    /// The folders a large-file search reads: the user's desktop, documents, downloads,
    /// videos and music folders, the caches and "/Applications".
    [[nodiscard]] static std::vector<std::filesystem::path> largeFileRoots();

    /// At most `limit` regular files of at least `threshold` bytes under `largeFileRoots`,
    /// largest first, equal sizes by path. Slow.
    [[nodiscard]] static std::vector<LargeFile> largeFiles(std::int64_t threshold, int limit) noexcept;

    /// The same under `roots` (each read once, by its resolved path). Hidden entries,
    /// links and the contents of packages (.app, .bundle, .framework, …) are skipped,
    /// and a folder that cannot be read only leaves out what it holds.
    [[nodiscard]] static std::vector<LargeFile> largeFiles(std::int64_t threshold, int limit,
                                                           const std::vector<std::filesystem::path>& roots) noexcept;

    /// Moves the file to the Trash. Throws `std::filesystem::filesystem_error`.
    static void trash(const LargeFile& file);

    /// Shows the file in a file-manager window.
    static void reveal(const LargeFile& file) noexcept;

    /// Opens the system's storage settings.
    static void openStorageSettings() noexcept;
};

} // namespace tessra
