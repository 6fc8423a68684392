#include "TessraBuiltins/MultiApp/Service/MultiAppStagingLock.h"

#include "Platform/Files/FileIO.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace tessra {

MultiAppStagingLock::MultiAppStagingLock(const std::filesystem::path& storageDirectory, const Uuid& instanceID)
{
    const auto folder = storageDirectory / "Staging";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const auto file = folder / ("." + instanceID.text() + ".lock");
    m_file = FileDescriptor(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!m_file)
        throwFileError("open", file, errno);
    while (::flock(m_file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw MultiAppError::taskRunning("该实例正有其他操作进行中，请稍后再试。");
        if (errno != EINTR)
            throwFileError("lock", file, errno);
    }
}

} // namespace tessra
