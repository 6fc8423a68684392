#pragma once

#include "Platform/FileDescriptor.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <optional>

namespace tessra {

/// Keeps the operations that replace or remove one instance's files (removal, restore,
/// rollback, update, rebundle, creation) apart, across service objects and both programs:
/// a non-blocking `flock` on `<data directory>/Staging/.<instance UUID>.lock`, held while
/// the object lives. The lock file stays while the instance exists, so every holder locks
/// the same file; the removal of the instance removes it after letting go.
class MultiAppInstanceLock final {
public:
    /// Takes the lock or throws `MultiAppError` taskRunning when another operation holds
    /// it; a lock file that cannot be opened throws `MultiAppError` operationFailed.
    MultiAppInstanceLock(const std::filesystem::path& storageDirectory, const Uuid& instanceID);

    /// The lock when it is free; nothing when another operation holds it or the file
    /// cannot be opened. Never throws.
    [[nodiscard]] static std::optional<MultiAppInstanceLock> tryLock(const std::filesystem::path& storageDirectory,
                                                                     const Uuid& instanceID) noexcept;

    [[nodiscard]] static std::filesystem::path lockFile(const std::filesystem::path& storageDirectory,
                                                        const Uuid& instanceID);
    /// Removes the lock file of an instance that is gone; call it after letting go.
    static void removeLockFile(const std::filesystem::path& storageDirectory, const Uuid& instanceID) noexcept;

private:
    FileDescriptor m_file;
};

} // namespace tessra
