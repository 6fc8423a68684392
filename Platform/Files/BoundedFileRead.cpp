#include "Platform/Files/BoundedFileRead.h"

#include "Platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tessra {

std::optional<std::string> readFileUpTo(const std::filesystem::path& path, std::size_t maximumBytes) noexcept
{
    // O_NONBLOCK: a FIFO put where a file should be must not hang the reader.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file)
        return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0
        || static_cast<std::size_t>(status.st_size) > maximumBytes)
        return std::nullopt;
    try {
        std::string bytes;
        bytes.resize(static_cast<std::size_t>(status.st_size) + 1); // one more shows a file that grew
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return std::nullopt;
            if (count == 0)
                break;
            filled += static_cast<std::size_t>(count);
        }
        if (filled > maximumBytes)
            return std::nullopt;
        bytes.resize(filled);
        return bytes;
    } catch (...) {
        return std::nullopt; // out of memory
    }
}

} // namespace tessra
