#pragma once

#include "Platform/FileDescriptor.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>

namespace tessra {

/// Keeps other changes of one instance's application copy out while one runs, across
/// service objects and both programs: a non-blocking advisory lock on
/// `<data directory>/Staging/.<instance UUID>.lock`, released when the object goes.
class MultiAppStagingLock final {
public:
    /// Throws `MultiAppError` taskRunning when another holder has it, and the file
    /// error when the lock file cannot be opened.
    MultiAppStagingLock(const std::filesystem::path& storageDirectory, const Uuid& instanceID);

private:
    FileDescriptor m_file;
};

} // namespace tessra
