#include "Platform/Qt/SingleInstance.h"

#include "Platform/Files/FileIO.h"
#include "Platform/Shell/InstanceChannel.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace tessra {
namespace fs = std::filesystem;

namespace {

/// A sender that does not finish its line in this time is dropped.
constexpr int kMessageTimeoutMilliseconds = 5000;

void drop(QLocalSocket* connection)
{
    connection->abort();
    connection->deleteLater();
}

bool isSameUser(const QLocalSocket& connection)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    const auto descriptor = static_cast<int>(connection.socketDescriptor());
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

} // namespace

std::unique_ptr<SingleInstance> SingleInstance::claim(std::string_view bundleIdentifier, const fs::path& folder)
{
    auto lock = InstanceLock::tryAcquire(InstanceChannel::lockPath(folder, bundleIdentifier));
    if (!lock)
        return nullptr;
    return std::make_unique<SingleInstance>(Claimed {std::move(*lock), InstanceChannel::socketPath(folder, bundleIdentifier)});
}

SingleInstance::SingleInstance(Claimed claimed)
    : m_lock(std::move(claimed.lock))
    , m_socketPath(std::move(claimed.socketPath))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server != nullptr)
        m_server->close();
}

bool SingleInstance::isAcceptableMessage(std::string_view message)
{
    return InstanceChannel::fitsOneLine(message) && isValidUTF8(message);
}

std::optional<std::string> SingleInstance::refusalReason(std::string_view message)
{
    if (isAcceptableMessage(message))
        return std::nullopt;
    if (message.empty())
        return "it is empty";
    if (message.size() > InstanceChannel::kMaximumMessageBytes)
        return "it is longer than " + std::to_string(InstanceChannel::kMaximumMessageBytes / 1024) + " KiB";
    if (!isValidUTF8(message))
        return "it is not valid UTF-8";
    return "it holds a line break or another control character";
}

void SingleInstance::listen(Handler handler)
{
    m_handler = std::move(handler);
    // The lock is ours, so a socket file is what an instance that is gone left behind.
    if (::unlink(m_socketPath.c_str()) != 0 && errno != ENOENT)
        throwFileError("cannot remove the old instance socket", m_socketPath, errno);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(QString::fromStdString(m_socketPath.string())))
        throwFileError(("cannot listen: " + m_server->errorString().toStdString()).c_str(), m_socketPath, EADDRINUSE);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* connection = m_server->nextPendingConnection()) {
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        if (!isSameUser(*connection)) {
            drop(connection);
            continue;
        }
        serve(connection);
    }
}

void SingleInstance::serve(QLocalSocket* connection)
{
    QTimer::singleShot(kMessageTimeoutMilliseconds, connection, [connection] { drop(connection); });
    auto received = std::make_shared<QByteArray>();
    connect(connection, &QLocalSocket::readyRead, this, [this, connection, received] {
        received->append(connection->readAll());
        const auto end = received->indexOf('\n');
        if (end < 0) {
            if (static_cast<std::size_t>(received->size()) > InstanceChannel::kMaximumMessageBytes)
                drop(connection);
            return;
        }
        const std::string message = received->left(end).toStdString();
        if (end + 1 != received->size() || !isAcceptableMessage(message)) {
            drop(connection);
            return;
        }
        received->clear();
        connection->write(InstanceChannel::kAcknowledgement.data(), static_cast<qint64>(InstanceChannel::kAcknowledgement.size()));
        connection->disconnectFromServer();
        if (m_handler)
            m_handler(message);
    });
}

} // namespace tessra
