#pragma once

#include <QObject>

#include <functional>

class QDBusMessage;

namespace tessra {

/// One listener of a distributed notification; it listens as long as it lives.
/// Made by `DistributedNotificationCenter::addObserver`.
class DistributedNotificationObserver final : public QObject {
    Q_OBJECT

public:
    explicit DistributedNotificationObserver(std::function<void()> handler);

public slots:
    void receive(const QDBusMessage& message);

private:
    std::function<void()> m_handler;
};

} // namespace tessra
