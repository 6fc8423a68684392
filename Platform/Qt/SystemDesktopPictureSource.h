#pragma once

#include "Platform/Qt/DesktopPictureSource.h"

#include <QDBusMessage>
#include <QFileSystemWatcher>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tessra {

/// The picture of this desktop. On KDE Plasma (`XDG_CURRENT_DESKTOP` names KDE) the
/// wallpaper `Image` of `plasma-org.kde.plasma.desktop-appletsrc` in the preferences
/// folder. Elsewhere GNOME's `org.gnome.desktop.background` `picture-uri`, or
/// `picture-uri-dark` when the desktop's colour scheme prefers dark and that is set,
/// read through the settings portal, else through `gsettings get`; with no GNOME picture
/// the KDE file is read all the same. Nothing blocks the caller: the portal is asked
/// without waiting, `gsettings` (tens of milliseconds a run) and the file are read on the
/// worker pool; at construction, at each `refresh`, at the portal's `SettingChanged` for
/// these settings and when the KDE file changes. Main thread.
class SystemDesktopPictureSource final : public DesktopPictureSource {
    Q_OBJECT

public:
    SystemDesktopPictureSource();

    [[nodiscard]] std::string pictureLocation() override { return m_location; }
    void refresh() override;

    /// `$XDG_CONFIG_HOME/plasma-org.kde.plasma.desktop-appletsrc`.
    [[nodiscard]] static std::filesystem::path kdeAppletsFile();

public slots:
    /// The portal's `SettingChanged` (group, key, value): a read for the settings used here.
    void portalSettingChanged(const QDBusMessage& message);

private:
    using Answers = std::map<std::string, std::optional<std::string>>;

    void portalAnswered(const Answers& answers);
    /// GNOME's answer, else the KDE file's.
    void gnomeRead(std::string location);
    void readKdeFile();
    void finishRead(std::string location);
    void watchKdeFile();

    std::string m_location;
    bool m_reading = false;
    bool m_readAgain = false;
    QFileSystemWatcher m_watcher;
};

} // namespace tessra
