#pragma once

// A server on 127.0.0.1 that answers every connection with fixed bytes and closes it:
// for clients facing a peer that does not speak HTTP at all.

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessra::test {

class RawReplyServer final {
public:
    explicit RawReplyServer(std::string reply)
        : m_reply(std::move(reply))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_socket < 0)
            throw std::runtime_error("cannot create a socket");
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_socket, 16) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(m_socket);
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~RawReplyServer()
    {
        m_stopping = true;
        m_thread.join();
        ::close(m_socket);
    }

    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;

    /// "http://127.0.0.1:<port>" followed by `target`.
    [[nodiscard]] std::string url(const std::string& target = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + target;
    }

    [[nodiscard]] int port() const noexcept { return m_port; }

    /// How many connections were answered.
    [[nodiscard]] int connections() const noexcept { return m_connections; }

private:
    void serve()
    {
        while (!m_stopping) {
            pollfd waiting {m_socket, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // Counted before the reply goes out: a client that has it sees the count.
            ++m_connections;
            readRequestHead(connection);
            std::size_t sent = 0;
            while (sent < m_reply.size()) {
                const auto count = ::send(connection, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
                if (count < 0 && errno == EINTR)
                    continue;
                if (count <= 0)
                    break;
                sent += static_cast<std::size_t>(count);
            }
            ::shutdown(connection, SHUT_WR);
            drain(connection);
            ::close(connection);
        }
    }

    /// Takes in the request up to the blank line after its headers (a body, if any, is left).
    static void readRequestHead(int connection)
    {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
            pollfd waiting {connection, POLLIN, 0};
            if (::poll(&waiting, 1, 2000) <= 0)
                return;
            const auto count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                return;
            head.append(buffer, static_cast<std::size_t>(count));
        }
    }

    /// Reads until the client closes, so closing never resets a connection that still
    /// holds unread request bytes (the reply would be lost with the reset).
    static void drain(int connection)
    {
        char buffer[1024];
        for (;;) {
            pollfd waiting {connection, POLLIN, 0};
            if (::poll(&waiting, 1, 2000) <= 0 || ::recv(connection, buffer, sizeof buffer, 0) <= 0)
                return;
        }
    }

    const std::string m_reply;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping = false;
    std::atomic<int> m_connections = 0;
    std::thread m_thread;
};

} // namespace tessra::test
