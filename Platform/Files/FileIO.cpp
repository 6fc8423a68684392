#include "Platform/Files/FileIO.h"

#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tessra {

void throwFileError(const char* operation, const std::filesystem::path& path, int code)
{
    throw std::filesystem::filesystem_error(operation, path, std::error_code(code, std::generic_category()));
}

void writeAll(int descriptor, std::string_view bytes, const std::filesystem::path& path)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwFileError("write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void syncFile(int descriptor, const std::filesystem::path& path)
{
    while (::fsync(descriptor) != 0) {
        if (errno != EINTR)
            throwFileError("fsync", path, errno);
    }
}

void syncFolder(const std::filesystem::path& folder)
{
    const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor)
        throwFileError("open", folder, errno);
    while (::fsync(descriptor.get()) != 0) {
        if (errno == EINTR)
            continue;
        // Some file systems refuse to sync a folder at all; their entries are as safe as they get.
        if (errno == EINVAL || errno == ENOTSUP)
            return;
        throwFileError("fsync", folder, errno);
    }
}

} // namespace tessra
