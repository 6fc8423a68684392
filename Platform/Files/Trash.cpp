#include "Platform/Files/Trash.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Files/UserFolders.h"
#include "Platform/NoReplaceRename.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>

namespace tessra::Trash {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kTrashFolderMode = 0700;
constexpr mode_t kInfoFileMode = 0600;
constexpr int kMaximumNameAttempts = 10000;

/// `path` absolute and normalised, without a trailing separator.
fs::path standardised(const fs::path& path)
{
    fs::path result = fs::absolute(path).lexically_normal();
    if (!result.has_filename() && result != result.root_path())
        result = result.parent_path();
    return result;
}

struct stat statusOf(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        throwFileError("move to the Trash", path, errno);
    return status;
}

/// The device of `path`, or of its nearest ancestor that exists.
dev_t deviceOf(fs::path path)
{
    struct stat status {};
    while (::stat(path.c_str(), &status) != 0) {
        if (!path.has_relative_path())
            throwFileError("find the file system of", path, errno);
        path = path.parent_path();
    }
    return status.st_dev;
}

/// The top folder of the mount that holds `folder` (an existing folder).
fs::path mountPoint(fs::path folder)
{
    const dev_t device = deviceOf(folder);
    while (folder.has_relative_path()) {
        const fs::path parent = folder.parent_path();
        if (deviceOf(parent) != device)
            break;
        folder = parent;
    }
    return folder;
}

/// Makes `folder` 0700 when missing; an existing one must be a real folder of ours.
void makePrivateFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), kTrashFolderMode) == 0)
        return;
    if (errno != EEXIST)
        throwFileError("create the Trash folder", folder, errno);
    const struct stat status = statusOf(folder);
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        throwFileError("use the Trash folder", folder, EPERM);
}

/// The Trash for an item whose parent folder is `parent`, with files/ and info/ made.
fs::path trashFor(const fs::path& parent)
{
    const fs::path home = homeTrashDirectory();
    fs::path trash;
    if (deviceOf(parent) == deviceOf(home)) {
        fs::create_directories(home.parent_path());
        trash = home;
    } else {
        trash = mountPoint(parent) / (".Trash-" + std::to_string(::geteuid()));
    }
    makePrivateFolder(trash);
    makePrivateFolder(trash / "files");
    makePrivateFolder(trash / "info");
    return trash;
}

/// The path as the Path key holds it: bytes outside the unreserved set and "/" escaped.
std::string escapedPath(std::string_view path)
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string text;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            text += c;
            continue;
        }
        text += '%';
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0f];
    }
    return text;
}

std::string localDeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

/// "name", then "name.2.ext", "name.3.ext", … for the attempts after the first.
std::string candidateName(const fs::path& name, int attempt)
{
    if (attempt == 1)
        return name.string();
    return name.stem().string() + "." + std::to_string(attempt) + name.extension().string();
}

/// Claims an info file for `name` by creating it exclusively; false when it is taken.
bool claimInfoFile(const fs::path& infoFile, const std::string& contents)
{
    FileDescriptor file(::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kInfoFileMode));
    if (!file) {
        if (errno == EEXIST)
            return false;
        throwFileError("write the Trash information", infoFile, errno);
    }
    try {
        writeAll(file.get(), contents, infoFile);
    } catch (const fs::filesystem_error&) {
        ::unlink(infoFile.c_str());
        throw;
    }
    return true;
}

} // namespace

fs::path homeTrashDirectory()
{
    return UserFolders::applicationSupportDirectory() / "Trash";
}

fs::path moveToTrash(const fs::path& path)
{
    const fs::path item = standardised(path);
    (void)statusOf(item);
    if (!item.has_relative_path())
        throwFileError("move to the Trash", item, EINVAL);
    const fs::path realParent = fs::canonical(item.parent_path());
    const fs::path trash = trashFor(realParent);
    const fs::path realTrash = fs::canonical(trash);
    const fs::path realItem = realParent / item.filename();
    const auto [itemEnd, trashEnd] = std::mismatch(realItem.begin(), realItem.end(), realTrash.begin(), realTrash.end());
    if (itemEnd == realItem.end() || trashEnd == realTrash.end())
        throwFileError("move the Trash, what holds it or what lies in it to the Trash", item, EINVAL);

    const std::string info = "[Trash Info]\nPath=" + escapedPath(item.string()) + "\nDeletionDate=" + localDeletionDate() + "\n";
    for (int attempt = 1; attempt <= kMaximumNameAttempts; ++attempt) {
        const std::string name = candidateName(item.filename(), attempt);
        const fs::path infoFile = trash / "info" / (name + ".trashinfo");
        if (!claimInfoFile(infoFile, info))
            continue;
        const fs::path destination = trash / "files" / name;
        try {
            renameNoReplace(item, destination);
            return destination;
        } catch (const fs::filesystem_error& failure) {
            ::unlink(infoFile.c_str());
            if (failure.code() != std::errc::file_exists)
                throw;
        }
    }
    throwFileError("find a free name in the Trash for", item, EEXIST);
}

} // namespace tessra::Trash
