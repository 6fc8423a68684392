#include "Platform/Qt/PortalSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace tessra {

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
    QDBusMessage request = QDBusMessage::createMethodCall(service(), path(), interface(), QStringLiteral("Read"));
    request << group << key;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(request, QDBus::Block, kPatienceMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The portal wraps the value in one or two variants, depending on its version.
    QVariant value = reply.arguments().front();
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace tessra
