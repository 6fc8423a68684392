#include "Platform/Files/TreeCopier.h"

#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <climits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessra {
namespace {

constexpr mode_t kModeBits = 07777;
constexpr mode_t kWorkingFolderMode = 0700;
constexpr mode_t kWorkingFileMode = 0600;
constexpr std::size_t kCopyChunkBytes = 1024 * 1024;

[[noreturn]] void fail(const std::string& what, int code)
{
    throw std::runtime_error(what + ": " + std::system_category().message(code));
}

std::string joined(const std::string& relative, const std::string& name)
{
    return relative.empty() ? name : relative + "/" + name;
}

std::vector<std::string> entryNames(int folder, const std::string& relative)
{
    const int copy = ::dup(folder);
    DIR* stream = copy < 0 ? nullptr : ::fdopendir(copy);
    if (stream == nullptr) {
        const int code = errno;
        if (copy >= 0)
            ::close(copy);
        fail("cannot read " + relative, code);
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

/// The folder `name` inside `parent`, made when missing; a file or link there is refused.
FileDescriptor openOrMakeFolder(int parent, const char* name, const std::string& relative)
{
    if (::mkdirat(parent, name, kWorkingFolderMode) != 0 && errno != EEXIST)
        fail("cannot create " + relative, errno);
    FileDescriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen())
        fail("cannot open " + relative, errno);
    return folder;
}

/// The access and modification times of `status`, for `futimens` and `utimensat`.
struct FileTimes {
    timespec times[2];
    explicit FileTimes(const struct stat& status)
        : times{status.st_atim, status.st_mtim}
    {
    }
};

void keepTimes(int descriptor, const struct stat& status, const std::string& relative)
{
    const FileTimes times(status);
    if (::futimens(descriptor, times.times) != 0)
        fail("cannot set the times of " + relative, errno);
}

/// Makes room for a new entry `name`: an existing file or link goes, a folder is refused.
void clearName(int folder, const char* name, const std::string& relative)
{
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT)
        return;
    fail("cannot replace " + relative, errno);
}

} // namespace

TreeCopier::TreeCopier(std::filesystem::path source, std::filesystem::path destination)
    : m_source(std::move(source))
    , m_destination(std::move(destination))
{
    // "dst/" names the folder dst.
    if (!m_destination.has_filename() && m_destination.has_parent_path())
        m_destination = m_destination.parent_path();
}

void TreeCopier::copy()
{
    const FileDescriptor source(::open(m_source.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.isOpen())
        fail(m_source.string(), errno);
    struct stat status {};
    if (::fstat(source.get(), &status) != 0)
        fail(m_source.string(), errno);

    std::error_code error;
    std::filesystem::create_directories(m_destination.parent_path(), error);
    const std::string destinationName = m_destination.filename().string();
    const FileDescriptor parent(::open(m_destination.parent_path().empty() ? "." : m_destination.parent_path().c_str(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isOpen())
        fail(m_destination.parent_path().string(), errno);
    const FileDescriptor destination = openOrMakeFolder(parent.get(), destinationName.c_str(), m_destination.string());
    copyFolder(source.get(), destination.get(), {});
    if (::fchmod(destination.get(), status.st_mode & kModeBits) != 0)
        fail("cannot set the mode of " + m_destination.string(), errno);
    keepTimes(destination.get(), status, m_destination.string());
}

void TreeCopier::copyFolder(int source, int destination, const std::string& relative)
{
    for (const std::string& name : entryNames(source, relative)) {
        const std::string path = joined(relative, name);
        struct stat status {};
        if (::fstatat(source, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            fail("cannot examine " + path, errno);
        if (S_ISLNK(status.st_mode)) {
            copyLink(source, destination, name, path);
        } else if (S_ISREG(status.st_mode)) {
            copyFile(source, destination, name, path, status);
        } else if (S_ISDIR(status.st_mode)) {
            const FileDescriptor from(::openat(source, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!from.isOpen())
                fail("cannot open " + path, errno);
            const FileDescriptor to = openOrMakeFolder(destination, name.c_str(), path);
            copyFolder(from.get(), to.get(), path);
            // Mode and times go on last, so a read-only folder still received its contents
            // and the entries made in it did not move its modification time.
            if (::fchmod(to.get(), status.st_mode & kModeBits) != 0)
                fail("cannot set the mode of " + path, errno);
            keepTimes(to.get(), status, path);
        } else {
            fail("cannot copy " + path, EINVAL);
        }
    }
}

void TreeCopier::copyFile(int source, int destination, const std::string& name, const std::string& relative,
                          const struct stat& status)
{
    const FileDescriptor from(::openat(source, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!from.isOpen())
        fail("cannot open " + relative, errno);
    clearName(destination, name.c_str(), relative);
    const FileDescriptor to(::openat(destination, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kWorkingFileMode));
    if (!to.isOpen())
        fail("cannot create " + relative, errno);
    while (true) {
        const auto sent = ::sendfile(to.get(), from.get(), nullptr, kCopyChunkBytes);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            fail("cannot copy " + relative, errno);
        if (sent == 0)
            break;
    }
    if (::fchmod(to.get(), status.st_mode & kModeBits) != 0)
        fail("cannot set the mode of " + relative, errno);
    keepTimes(to.get(), status, relative);
}

void TreeCopier::copyLink(int source, int destination, const std::string& name, const std::string& relative)
{
    std::vector<char> target(PATH_MAX + 1);
    const auto length = ::readlinkat(source, name.c_str(), target.data(), target.size());
    if (length < 0)
        fail("cannot read " + relative, errno);
    if (static_cast<std::size_t>(length) >= target.size())
        fail("cannot read " + relative, ENAMETOOLONG);
    target[static_cast<std::size_t>(length)] = '\0';
    clearName(destination, name.c_str(), relative);
    if (::symlinkat(target.data(), destination, name.c_str()) != 0)
        fail("cannot create " + relative, errno);
    struct stat status {};
    if (::fstatat(source, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        fail("cannot examine " + relative, errno);
    const FileTimes times(status);
    if (::utimensat(destination, name.c_str(), times.times, AT_SYMLINK_NOFOLLOW) != 0)
        fail("cannot set the times of " + relative, errno);
}

} // namespace tessra
