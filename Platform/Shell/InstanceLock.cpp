#include "Platform/Shell/InstanceLock.h"

#include "Platform/Files/FileIO.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

namespace tessra {

std::optional<InstanceLock> InstanceLock::tryAcquire(const std::filesystem::path& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file)
        throwFileError("cannot open the instance lock", path, errno);
    while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return std::nullopt;
        if (errno != EINTR)
            throwFileError("cannot lock the instance lock", path, errno);
    }
    return InstanceLock(std::move(file));
}

} // namespace tessra
