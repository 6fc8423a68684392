#pragma once

#include "Platform/FileDescriptor.h"

#include <filesystem>
#include <optional>

namespace tessra {

/// The claim of a program that runs once per user: an exclusive lock on a file in the
/// private instance folder, held while this object lives and dropped by the system
/// when the process ends, however it ends.
class InstanceLock final {
public:
    /// Takes the lock on `path` (created 0600 when missing) without waiting; nothing
    /// when another process holds it. Throws `std::filesystem::filesystem_error` when the
    /// file cannot be opened (a link is never followed).
    [[nodiscard]] static std::optional<InstanceLock> tryAcquire(const std::filesystem::path& path);

private:
    explicit InstanceLock(FileDescriptor descriptor) noexcept
        : m_descriptor(std::move(descriptor))
    {
    }

    FileDescriptor m_descriptor;
};

} // namespace tessra
