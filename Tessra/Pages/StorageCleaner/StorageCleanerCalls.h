#pragma once

#include "TessraBuiltins/RemovalCount.h"
#include "TessraBuiltins/StorageCleaner/CleanerTarget.h"
#include "TessraBuiltins/StorageCleaner/LargeFile.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tessra {

/// The storage cleaner's service as its page and sheet reach it: each member defaults to
/// the `StorageCleanerService` call of the same name, and tests fill in their own. The
/// slow calls run on the worker pool, so each must be safe on any thread.
struct StorageCleanerCalls final {
    std::function<std::vector<CleanerTarget>(CleanerTarget::Kind)> targets;
    std::function<std::int64_t(const CleanerTarget&)> size;
    std::function<RemovalCount(const std::vector<CleanerTarget>&)> clean;
    /// Throws what emptying the Trash throws.
    std::function<void()> emptyTrash;
    std::function<std::vector<LargeFile>(std::int64_t threshold, int limit)> largeFiles;
    /// Throws what the move to the Trash throws.
    std::function<void(const LargeFile&)> trash;
    std::function<void(const LargeFile&)> reveal;
    std::function<void()> openStorageSettings;

    /// Every member the static `StorageCleanerService` call.
    [[nodiscard]] static StorageCleanerCalls standard();
};

} // namespace tessra
