#include "Platform/Qt/SystemDesktopPictureSource.h"

#include "Platform/Files/UserFolders.h"
#include "Platform/Qt/DesktopPictureSettings.h"
#include "Platform/Qt/PortalSettings.h"
#include "Platform/Qt/RunAsync.h"
#include "Platform/ToolRunner.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace tessra {
namespace {

constexpr std::chrono::milliseconds kGsettingsPatience{1000};
constexpr char kBackgroundSchema[] = "org.gnome.desktop.background";
constexpr char kInterfaceSchema[] = "org.gnome.desktop.interface";

struct SettingName {
    const char* schema;
    const char* key;
};
constexpr SettingName kColorScheme{kInterfaceSchema, "color-scheme"};
constexpr SettingName kDarkPicture{kBackgroundSchema, "picture-uri-dark"};
constexpr SettingName kPicture{kBackgroundSchema, "picture-uri"};
constexpr std::array kSettings{kColorScheme, kDarkPicture, kPicture};

std::string nameOf(SettingName setting)
{
    return std::string(setting.schema) + "/" + setting.key;
}

bool isKdeSession()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop != nullptr && std::string_view(desktop).find("KDE") != std::string_view::npos;
}

/// The picture GNOME shows, from its settings as `setting` reads them.
std::string gnomeLocation(const std::function<std::optional<std::string>(SettingName)>& setting)
{
    if (setting(kColorScheme).value_or("") == "prefer-dark") {
        std::string dark = setting(kDarkPicture).value_or("");
        if (!dark.empty())
            return dark;
    }
    return setting(kPicture).value_or("");
}

/// A string setting through `gsettings get` with a fixed argument vector. Blocks.
std::optional<std::string> gsettingsValue(SettingName setting)
{
    try {
        ToolRunner::Options options;
        options.timeout = kGsettingsPatience;
        const ToolRunner::Result result = ToolRunner().run("/usr/bin/gsettings", {"get", setting.schema, setting.key}, options);
        if (result.status != 0 || result.timedOut)
            return std::nullopt;
        return DesktopPictureSettings::gsettingsString(result.standardOutput);
    } catch (const std::filesystem::filesystem_error&) {
        return std::nullopt; // no gsettings on this desktop
    }
}

/// The KDE file's picture. Blocks.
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
                                          QStringLiteral("SettingChanged"), this, SLOT(portalSettingChanged(QDBusMessage)));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // KDE replaces the file by a rename, which ends the watch: the next read watches the new one.
        refresh();
    });
    refresh();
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
    if (isKdeSession()) {
        readKdeFile();
        return;
    }
    auto answers = std::make_shared<Answers>();
    for (const SettingName setting : kSettings) {
        PortalSettings::readAsync(QString::fromLatin1(setting.schema), QString::fromLatin1(setting.key), this,
                                  [this, answers, name = nameOf(setting)](std::optional<QVariant> value) {
                                      (*answers)[name] = value && value->userType() == QMetaType::QString
                                                             ? std::optional(value->toString().toStdString())
                                                             : std::nullopt;
                                      if (answers->size() == kSettings.size())
                                          portalAnswered(*answers);
                                  });
    }
}

void SystemDesktopPictureSource::portalAnswered(const Answers& answers)
{
    if (!answers.at(nameOf(kPicture))) {
        // No portal (or none that knows GNOME's settings): ask gsettings, off the main thread.
        runAsync(this, [] { return gnomeLocation(gsettingsValue); },
                 [this](AsyncResult<std::string> result) { gnomeRead(result.hasValue() ? result.value() : std::string()); });
        return;
    }
    gnomeRead(gnomeLocation([&answers](SettingName setting) { return answers.at(nameOf(setting)); }));
}

void SystemDesktopPictureSource::gnomeRead(std::string location)
{
    if (location.empty())
        readKdeFile();
    else
        finishRead(std::move(location));
}

void SystemDesktopPictureSource::readKdeFile()
{
    runAsync(this, [] { return kdeLocation(); },
             [this](AsyncResult<std::string> result) { finishRead(result.hasValue() ? result.value() : std::string()); });
}

void SystemDesktopPictureSource::finishRead(std::string location)
{
    m_reading = false;
    watchKdeFile();
    if (location != m_location) {
        m_location = std::move(location);
        emit changed();
    }
    if (std::exchange(m_readAgain, false))
        refresh();
}

void SystemDesktopPictureSource::portalSettingChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString group = arguments[0].toString();
    const QString key = arguments[1].toString();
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
