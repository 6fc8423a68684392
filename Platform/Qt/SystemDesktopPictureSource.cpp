#include "Platform/Qt/SystemDesktopPictureSource.h"

#include "Platform/Files/UserFolders.h"
#include "Platform/Qt/DesktopPictureSettings.h"
#include "Platform/Qt/PortalSettings.h"
#include "Platform/Qt/RunAsync.h"
#include "Platform/ToolRunner.h"

#include <QDBusConnection>
#include <QFile>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace tessra {
namespace {

constexpr std::chrono::milliseconds kGsettingsPatience{1000};
constexpr char kBackgroundSchema[] = "org.gnome.desktop.background";
constexpr char kInterfaceSchema[] = "org.gnome.desktop.interface";

bool isKdeSession()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop != nullptr && std::string_view(desktop).find("KDE") != std::string_view::npos;
}

/// A string setting of GNOME's, through the portal, else `gsettings` (fixed arguments).
std::optional<std::string> gnomeSetting(const char* schema, const char* key)
{
    const std::optional<QVariant> value = PortalSettings::read(QString::fromLatin1(schema), QString::fromLatin1(key));
    if (value && value->userType() == QMetaType::QString)
        return value->toString().toStdString();
    try {
        ToolRunner::Options options;
        options.timeout = kGsettingsPatience;
        const ToolRunner::Result result = ToolRunner().run("/usr/bin/gsettings", {"get", schema, key}, options);
        if (result.status != 0 || result.timedOut)
            return std::nullopt;
        return DesktopPictureSettings::gsettingsString(result.standardOutput);
    } catch (const std::filesystem::filesystem_error&) {
        return std::nullopt; // no gsettings on this desktop
    }
}

std::string gnomeLocation()
{
    if (gnomeSetting(kInterfaceSchema, "color-scheme").value_or("") == "prefer-dark") {
        std::string dark = gnomeSetting(kBackgroundSchema, "picture-uri-dark").value_or("");
        if (!dark.empty())
            return dark;
    }
    return gnomeSetting(kBackgroundSchema, "picture-uri").value_or("");
}

std::string kdeLocation()
{
    QFile file(QString::fromStdString(SystemDesktopPictureSource::kdeAppletsFile().string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return DesktopPictureSettings::kdeImage(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        .value_or("");
}

} // namespace

SystemDesktopPictureSource::SystemDesktopPictureSource()
{
    QDBusConnection::sessionBus().connect(PortalSettings::service(), PortalSettings::path(), PortalSettings::interface(),
                                          QStringLiteral("SettingChanged"), this, SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // KDE replaces the file by a rename, which ends the watch: the next read watches the new one.
        refresh();
    });
    refresh();
}

std::string SystemDesktopPictureSource::readLocation()
{
    if (isKdeSession())
        return kdeLocation();
    std::string location = gnomeLocation();
    return location.empty() ? kdeLocation() : location;
}

std::filesystem::path SystemDesktopPictureSource::kdeAppletsFile()
{
    return UserFolders::preferencesDirectory() / "plasma-org.kde.plasma.desktop-appletsrc";
}

void SystemDesktopPictureSource::refresh()
{
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    runAsync(this, [] { return readLocation(); }, [this](AsyncResult<std::string> result) {
        m_reading = false;
        watchKdeFile();
        const std::string location = result.hasValue() ? result.value() : std::string();
        if (location != m_location) {
            m_location = location;
            emit changed();
        }
        if (std::exchange(m_readAgain, false))
            refresh();
    });
}

void SystemDesktopPictureSource::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant&)
{
    if (group == QLatin1String(kBackgroundSchema) || (group == QLatin1String(kInterfaceSchema) && key == QLatin1String("color-scheme")))
        refresh();
}

void SystemDesktopPictureSource::watchKdeFile()
{
    const QString path = QString::fromStdString(kdeAppletsFile().string());
    if (!m_watcher.files().contains(path) && QFile::exists(path))
        m_watcher.addPath(path);
}

} // namespace tessra
