#include "Platform/Qt/PortalSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace tessra {
namespace {

QDBusMessage readRequest(const QString& group, const QString& key)
{
    QDBusMessage request = QDBusMessage::createMethodCall(PortalSettings::service(), PortalSettings::path(),
                                                          PortalSettings::interface(), QStringLiteral("Read"));
    request << group << key;
    return request;
}

std::optional<QVariant> valueOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The portal wraps the value in one or two variants, depending on its version.
    QVariant value = reply.arguments().front();
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

QString PortalSettings::service()
{
    return QStringLiteral("org.freedesktop.portal.Desktop");
}

QString PortalSettings::path()
{
    return QStringLiteral("/org/freedesktop/portal/desktop");
}

QString PortalSettings::interface()
{
    return QStringLiteral("org.freedesktop.portal.Settings");
}

std::optional<QVariant> PortalSettings::read(const QString& group, const QString& key)
{
    return valueOf(QDBusConnection::sessionBus().call(readRequest(group, key), QDBus::Block, kPatienceMilliseconds));
}

void PortalSettings::readAsync(const QString& group, const QString& key, QObject* context,
                               std::function<void(std::optional<QVariant>)> done)
{
    const QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(readRequest(group, key), kPatienceMilliseconds);
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(valueOf(watcher->reply()));
    });
}

} // namespace tessra
