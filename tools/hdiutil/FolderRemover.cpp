#include "tools/hdiutil/FolderRemover.h"

#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessra::FolderRemover {
namespace {

constexpr mode_t kOwnerAccess = 0700;

[[noreturn]] void fail(const std::string& what, int code)
{
    throw std::runtime_error(what + ": " + std::system_category().message(code));
}

std::vector<std::string> entryNames(int folder)
{
    const int copy = ::dup(folder);
    if (copy < 0)
        fail("cannot read a folder", errno);
    DIR* stream = ::fdopendir(copy);
    if (stream == nullptr) {
        const int code = errno;
        ::close(copy);
        fail("cannot read a folder", code);
    }
    ::rewinddir(stream);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

} // namespace

void removeContents(int folder)
{
    for (const std::string& name : entryNames(folder)) {
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            fail("cannot examine " + name, errno);
        if (!S_ISDIR(status.st_mode)) {
            if (::unlinkat(folder, name.c_str(), 0) != 0)
                fail("cannot remove " + name, errno);
            continue;
        }
        // A stored mode may lock us out of our own folder: open it up (never through a link).
        if ((status.st_mode & kOwnerAccess) != kOwnerAccess)
            ::fchmodat(folder, name.c_str(), kOwnerAccess, AT_SYMLINK_NOFOLLOW);
        const FileDescriptor child(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!child.isOpen())
            fail("cannot open " + name, errno);
        removeContents(child.get());
        if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
            fail("cannot remove " + name, errno);
    }
}

void remove(const std::filesystem::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        fail(path.string(), errno);
    if (!S_ISDIR(status.st_mode))
        fail(path.string(), ENOTDIR);
    if ((status.st_mode & kOwnerAccess) != kOwnerAccess)
        ::chmod(path.c_str(), kOwnerAccess);
    const FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen())
        fail(path.string(), errno);
    removeContents(folder.get());
    if (::rmdir(path.c_str()) != 0)
        fail(path.string(), errno);
}

} // namespace tessra::FolderRemover
