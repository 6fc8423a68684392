/*
 * Runs SystemDesktopPictureSource against a fake settings portal on a private session bus, and
 * checks which picture it reports as settings change. The portal's table is the shared state: the
 * test changes a value, announces it with a SettingChanged signal, then handles events until the
 * source reports the expected location. The portal's slot runs on the test's own thread, so
 * waiting has to be done by handling events. The portal is filled and registered before the source
 * is created.
 */
#include "Platform/Qt/PortalSettings.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Qt/SystemDesktopPictureSource.h"
#include "TessraCore/Foundation/MainQueue.h"

#include "tests/Support/CoreApplication.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>

#include <map>

namespace tessra::test {

/// The settings portal's `Read`, answering from a table the test fills.
class FakeSettingsPortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Keyed by group and key. Read looks values up with operator[], so a key the test never filled
    // answers with an empty string instead of an error.
    std::map<std::pair<QString, QString>, QString> values;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        // Wrapped twice, as older portals answer.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(values[{group, key}])));
    }
};

namespace {

TEST(SystemDesktopPictureSourceTest, GnomesPictureComesThroughThePortalAndFollowsItsChanges)
{
    const ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "GNOME");
    CoreApplication application;
    // The block below ends before the previous queue is put back, so the source is destroyed while
    // the Qt queue is still installed.
    const auto previousQueue = MainQueue::install(std::make_shared<QtMainQueue>());
    {
        // Before anything in the process opens the session bus, so the source uses this one.
        PrivateSessionBus bus;
        // A named connection of its own makes the portal a separate client on the bus. The same
        // name is needed to close it at the end.
        QDBusConnection portalConnection = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), QStringLiteral("portal"));
        FakeSettingsPortal portal;
        portal.values[{"org.gnome.desktop.interface", "color-scheme"}] = "default";
        portal.values[{"org.gnome.desktop.background", "picture-uri"}] = "file:///pictures/light%20one.png";
        portal.values[{"org.gnome.desktop.background", "picture-uri-dark"}] = "file:///pictures/dark.png";
        // The object is registered before the service name, so a client that sees the name appear
        // finds the object already there.
        ASSERT_TRUE(portalConnection.registerObject(PortalSettings::path(), &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalConnection.registerService(PortalSettings::service()));
        // Sends the value now in the table, so the table has to be changed before this is called.
        const auto announce = [&](const QString& group, const QString& key) {
            QDBusMessage signal = QDBusMessage::createSignal(PortalSettings::path(), PortalSettings::interface(),
                                                             QStringLiteral("SettingChanged"));
            signal << group << key << QVariant::fromValue(QDBusVariant(portal.values[{group, key}]));
            ASSERT_TRUE(portalConnection.send(signal));
        };

        SystemDesktopPictureSource source;
        int changes = 0;
        QObject::connect(&source, &DesktopPictureSource::changed, &source, [&] { ++changes; });
        // No signal has been sent yet: the first report comes from the source's own reading of the
        // settings.
        ASSERT_TRUE(eventuallyHandlingEvents([&] { return changes == 1; }));
        EXPECT_EQ(source.pictureLocation(), "file:///pictures/light%20one.png");
        EXPECT_EQ(source.picturePath(), std::filesystem::path("/pictures/light one.png"));

        struct Step {
            const char* group;
            const char* key;
            QString value;
            std::string location;
        };
        // Each step builds on the table the last one left. The dark scheme selects
        // picture-uri-dark; emptying that falls back to picture-uri; and a new picture-uri then
        // shows, because the dark one is still empty.
        const std::vector<Step> steps{
            {"org.gnome.desktop.interface", "color-scheme", "prefer-dark", "file:///pictures/dark.png"},
            {"org.gnome.desktop.background", "picture-uri-dark", "", "file:///pictures/light%20one.png"},
            {"org.gnome.desktop.background", "picture-uri", "https://example.com/remote.png", "https://example.com/remote.png"},
        };
        for (const auto& [group, key, value, location] : steps) {
            portal.values[{group, key}] = value;
            announce(group, key);
            ASSERT_TRUE(eventuallyHandlingEvents([&] { return source.pictureLocation() == location; })) << key;
        }
        EXPECT_FALSE(source.picturePath()) << "a remote picture is none";
        const int seen = changes;
        source.refresh();
        // Nothing tells the test that no report will come, so it handles events for 300 ms and
        // expects the count to stay as it was.
        const QDeadlineTimer settle(300);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(changes, seen) << "reading an unchanged setting again reports nothing";

        portalConnection.unregisterService(PortalSettings::service());
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }
    MainQueue::install(previousQueue);
}

} // namespace
} // namespace tessra::test

#include "SystemDesktopPictureSourceTests.moc"
