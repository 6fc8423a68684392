#pragma once

#include "Platform/FileDescriptor.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>

namespace tessra {

/// Keeps the operations that replace or remove one instance's files (removal, restore,
/// rollback, update, rebundle) apart, across service objects and both programs: a
/// non-blocking `flock` on `<data directory>/Staging/.<instance UUID>.lock`, held while
/// the object lives. The lock file stays behind, so every holder locks the same file.
class MultiAppInstanceLock final {
public:
    /// Takes the lock or throws `MultiAppError` taskRunning when another operation holds
    /// it; a lock file that cannot be opened throws `MultiAppError` operationFailed.
    MultiAppInstanceLock(const std::filesystem::path& storageDirectory, const Uuid& instanceID);

    [[nodiscard]] static std::filesystem::path lockFile(const std::filesystem::path& storageDirectory,
                                                        const Uuid& instanceID);

private:
    FileDescriptor m_file;
};

} // namespace tessra
