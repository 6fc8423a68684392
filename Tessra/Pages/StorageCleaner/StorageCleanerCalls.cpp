#include "Tessra/Pages/StorageCleaner/StorageCleanerCalls.h"

#include "TessraBuiltins/StorageCleaner/StorageCleanerService.h"

namespace tessra {

StorageCleanerCalls StorageCleanerCalls::standard()
{
    return {
        .targets = [](CleanerTarget::Kind kind) { return StorageCleanerService::targets(kind); },
        .size = [](const CleanerTarget& target) { return StorageCleanerService::size(target); },
        .clean = [](const std::vector<CleanerTarget>& targets) { return StorageCleanerService::clean(targets); },
        .emptyTrash = [] { StorageCleanerService::emptyTrash(); },
        .largeFiles = [](std::int64_t threshold, int limit) { return StorageCleanerService::largeFiles(threshold, limit); },
        .trash = [](const LargeFile& file) { StorageCleanerService::trash(file); },
        .reveal = [](const LargeFile& file) { StorageCleanerService::reveal(file); },
        .openStorageSettings = [] { StorageCleanerService::openStorageSettings(); },
    };
}

} // namespace tessra
