#include "Platform/Shell/InstanceChannel.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Files/SafePathComponent.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessra::InstanceChannel {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string componentFor(std::string_view bundleIdentifier, std::string_view suffix)
{
    if (!isSafePathComponent(bundleIdentifier))
        throwFileError("not a bundle identifier", std::string(bundleIdentifier), EINVAL);
    return std::string(bundleIdentifier) + std::string(suffix);
}

/// Waits until `descriptor` is ready for `events` or `deadline` passes.
bool waitFor(int descriptor, short events, Clock::time_point deadline) noexcept
{
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry {descriptor, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool writeWithin(int descriptor, std::string_view bytes, Clock::time_point deadline) noexcept
{
    while (!bytes.empty()) {
        if (!waitFor(descriptor, POLLOUT, deadline))
            return false;
        const ssize_t written = ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool acknowledgedWithin(int descriptor, Clock::time_point deadline) noexcept
{
    std::string reply;
    char buffer[16];
    while (reply.size() < kAcknowledgement.size()) {
        if (!waitFor(descriptor, POLLIN, deadline))
            return false;
        const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return false;
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    return reply == kAcknowledgement;
}

} // namespace

fs::path folderLocation()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return fs::path(runtime) / "tessra";
    return fs::path("/tmp") / ("tessra-" + std::to_string(::geteuid()));
}

fs::path prepareFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throwFileError("cannot create the instance folder", folder, errno);
    // Opened without following a link, then checked through the descriptor, so what is
    // checked is what was opened.
    FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened)
        throwFileError("the instance folder is a link or no folder", folder, errno == ELOOP ? ENOTDIR : errno);
    struct stat facts {};
    if (::fstat(opened.get(), &facts) != 0)
        throwFileError("cannot read the instance folder", folder, errno);
    if (facts.st_uid != ::geteuid())
        throwFileError("the instance folder belongs to another user", folder, EPERM);
    if ((facts.st_mode & 077) != 0 && ::fchmod(opened.get(), 0700) != 0)
        throwFileError("cannot make the instance folder private", folder, errno);
    return folder;
}

fs::path preparedFolder()
{
    return prepareFolder(folderLocation());
}

fs::path socketPath(const fs::path& folder, std::string_view bundleIdentifier)
{
    return folder / componentFor(bundleIdentifier, ".sock");
}

fs::path lockPath(const fs::path& folder, std::string_view bundleIdentifier)
{
    return folder / componentFor(bundleIdentifier, ".lock");
}

bool fitsOneLine(std::string_view message) noexcept
{
    if (message.empty() || message.size() > kMaximumMessageBytes)
        return false;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

bool send(const fs::path& socket, std::string_view message, std::chrono::milliseconds timeout) noexcept
{
    if (!fitsOneLine(message))
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string& name = socket.native();
    if (name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);

    const auto deadline = Clock::now() + timeout;
    FileDescriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!connection)
        return false;
    if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return false; // nobody listens: missing or stale
        int failure = 0;
        socklen_t length = sizeof failure;
        if (!waitFor(connection.get(), POLLOUT, deadline)
            || ::getsockopt(connection.get(), SOL_SOCKET, SO_ERROR, &failure, &length) != 0 || failure != 0)
            return false;
    }
    std::string line(message);
    line.push_back('\n');
    return writeWithin(connection.get(), line, deadline) && acknowledgedWithin(connection.get(), deadline);
}

} // namespace tessra::InstanceChannel
