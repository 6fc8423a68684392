/*
 * Turns a data directory and an instance UUID into an exclusive `flock` that lasts as long as the
 * object's descriptor. The constructor and the removal take the path from the same function, so
 * both mean the same file; tryLock wraps the constructor and turns every exception into an empty
 * result.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"

#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kLockFileMode = 0600;

} // namespace

fs::path MultiAppInstanceLock::lockFile(const fs::path& storageDirectory, const Uuid& instanceID)
{
    return storageDirectory / "Staging" / ("." + instanceID.text() + ".lock");
}

std::optional<MultiAppInstanceLock> MultiAppInstanceLock::tryLock(const fs::path& storageDirectory,
                                                                 const Uuid& instanceID) noexcept
{
    try {
        return MultiAppInstanceLock(storageDirectory, instanceID);
    } catch (...) {
        return std::nullopt;
    }
}

void MultiAppInstanceLock::removeLockFile(const fs::path& storageDirectory, const Uuid& instanceID) noexcept
{
    std::error_code ignored;
    fs::remove(lockFile(storageDirectory, instanceID), ignored);
}

MultiAppInstanceLock::MultiAppInstanceLock(const fs::path& storageDirectory, const Uuid& instanceID)
{
    const fs::path file = lockFile(storageDirectory, instanceID);
    std::error_code ignored;
    // An error here is ignored because the open below fails and reports it when the folder is
    // missing.
    fs::create_directories(file.parent_path(), ignored);
    // O_NOFOLLOW refuses a symbolic link under the lock's name; O_CLOEXEC keeps programs started
    // by exec from inheriting the descriptor and holding the lock on.
    m_file = FileDescriptor(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode));
    if (!m_file)
        throw MultiAppError::operationFailed(file.string() + ": " + std::strerror(errno));
    // A signal (EINTR) only leads to another try.
    while (::flock(m_file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw MultiAppError::taskRunning("该实例正有其他操作进行中，请稍后再试。");
        if (errno != EINTR)
            throw MultiAppError::operationFailed(file.string() + ": " + std::strerror(errno));
    }
}

} // namespace tessra
