#pragma once

// A session bus of the test's own: the suite shares one bus, and notifications that one
// test posts must not reach the programs of another. The bus daemon is started for the
// fixture's life; DBUS_SESSION_BUS_ADDRESS names it, so programs the test starts use it.

#include "tests/Support/Eventually.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"

#include <QDBusConnection>
#include <QString>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessra::test {

class PrivateSessionBus final {
public:
    PrivateSessionBus()
    {
        const auto socket = m_folder / "bus";
        m_address = "unix:path=" + socket.string();
        const auto configuration = m_folder / "bus.conf";
        writeFile(configuration,
                  "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig><type>session</type><listen>" + m_address + "</listen><auth>EXTERNAL</auth>"
                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        const std::string option = "--config-file=" + configuration.string();
        m_daemon = ::fork();
        if (m_daemon < 0)
            throw std::runtime_error("cannot fork the bus daemon");
        if (m_daemon == 0) {
            ::execl("/usr/bin/dbus-daemon", "dbus-daemon", option.c_str(), "--nofork", "--nopidfile", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The socket file appears at bind, a moment before the daemon listens on it.
        if (!eventually([&] { return accepts(socket); }))
            throw std::runtime_error("the bus daemon did not start");
        m_environment = std::make_unique<ScopedEnvironmentVariable>("DBUS_SESSION_BUS_ADDRESS", m_address);
        static std::atomic<int> counter {0};
        m_name = QStringLiteral("tessra-test-bus-%1").arg(++counter);
        m_connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QString::fromStdString(m_address), m_name));
    }

    ~PrivateSessionBus()
    {
        m_connection.reset();
        QDBusConnection::disconnectFromBus(m_name);
        ::kill(m_daemon, SIGTERM);
        int status = 0;
        ::waitpid(m_daemon, &status, 0);
    }

    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    /// A connection of this process to the bus.
    [[nodiscard]] QDBusConnection connection() const { return *m_connection; }
    [[nodiscard]] const std::string& address() const noexcept { return m_address; }

private:
    /// Whether a connection to the socket at `path` is taken.
    static bool accepts(const std::filesystem::path& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (path.string().size() >= sizeof(address.sun_path))
            return false;
        path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return false;
        const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(probe);
        return connected;
    }

    TemporaryDirectory m_folder;
    std::string m_address;
    pid_t m_daemon = -1;
    std::unique_ptr<ScopedEnvironmentVariable> m_environment;
    QString m_name;
    std::unique_ptr<QDBusConnection> m_connection;
};

} // namespace tessra::test
