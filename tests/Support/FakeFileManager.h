#pragma once

// A file manager on a test's bus: it serves `org.freedesktop.FileManager1.ShowItems` on a
// connection of its own and writes down the URIs it was asked to show, or refuses each
// request with an error. Made without moc, so any test can include it.

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessra::test {

class FakeFileManager final {
public:
    /// Joins the bus at `busAddress` and takes the file manager's name there.
    FakeFileManager(const std::string& busAddress, bool refuses)
        : m_connection(QDBusConnection::connectToBus(QString::fromStdString(busAddress), kConnectionName))
        , m_object(refuses, m_lock, m_shown)
    {
        if (!m_connection.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &m_object)
            || !m_connection.registerService(QStringLiteral("org.freedesktop.FileManager1")))
            throw std::runtime_error("cannot put the file manager on the bus: " + m_connection.lastError().message().toStdString());
    }
    ~FakeFileManager()
    {
        m_connection.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        m_connection.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QDBusConnection::disconnectFromBus(kConnectionName);
    }
    FakeFileManager(const FakeFileManager&) = delete;
    FakeFileManager& operator=(const FakeFileManager&) = delete;

    /// The URI lists of the requests so far, in order.
    [[nodiscard]] std::vector<QStringList> shown() const
    {
        const std::lock_guard held(m_lock);
        return m_shown;
    }

private:
    static inline const QString kConnectionName = QStringLiteral("fake-file-manager");

    class Object final : public QDBusVirtualObject {
    public:
        Object(bool refuses, std::mutex& lock, std::vector<QStringList>& shown)
            : m_refuses(refuses)
            , m_lock(lock)
            , m_shown(shown)
        {
        }
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
        {
            if (message.interface() != QStringLiteral("org.freedesktop.FileManager1")
                || message.member() != QStringLiteral("ShowItems"))
                return false;
            if (m_refuses) {
                connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("cannot show")));
                return true;
            }
            {
                const std::lock_guard held(m_lock);
                m_shown.push_back(message.arguments().value(0).toStringList());
            }
            connection.send(message.createReply());
            return true;
        }

    private:
        const bool m_refuses;
        std::mutex& m_lock;
        std::vector<QStringList>& m_shown;
    };

    mutable std::mutex m_lock;
    std::vector<QStringList> m_shown;
    QDBusConnection m_connection;
    Object m_object;
};

} // namespace tessra::test
