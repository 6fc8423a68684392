#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessra::test {

/// Leaves a socket file at `path` that nobody listens on, as a program that crashed does.
inline void leaveStaleSocket(const std::filesystem::path& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path.string());
    path.native().copy(address.sun_path, path.native().size());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = descriptor >= 0 && ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    if (!bound)
        throw std::runtime_error("cannot leave a socket at " + path.string());
}

} // namespace tessra::test
