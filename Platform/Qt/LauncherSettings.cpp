#include "Platform/Qt/LauncherSettings.h"

#include "Platform/Files/UserFolders.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tessra {
namespace {

QString qtKey(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

/// A new object for every call: QSettings caches a file per object and reads it once.
std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(QString::fromStdString(LauncherSettings::path().string()), QSettings::IniFormat);
}

} // namespace

std::filesystem::path LauncherSettings::path()
{
    return UserFolders::preferencesDirectory() / "Tessra" / "launcher.conf";
}

LauncherSettings::GroupingMode LauncherSettings::storedGroupingMode()
{
    const QString stored = openSettings()->value(qtKey(kGroupingModeKey)).toString();
    return stored == qtKey(rawValue(GroupingMode::category)) ? GroupingMode::category : GroupingMode::custom;
}

double LauncherSettings::storedIconSize()
{
    bool isNumber = false;
    const double stored = openSettings()->value(qtKey(kIconSizeKey)).toDouble(&isNumber);
    if (!isNumber || !std::isfinite(stored) || stored <= 0)
        return kDefaultIconSize;
    return clampedIconSize(stored);
}

double LauncherSettings::clampedIconSize(double size) noexcept
{
    if (std::isnan(size))
        return kDefaultIconSize;
    return std::clamp(size, kMinimumIconSize, kMaximumIconSize);
}

void LauncherSettings::setIconSize(double size)
{
    const auto settings = openSettings();
    settings->setValue(qtKey(kIconSizeKey), clampedIconSize(size));
    settings->sync();
}

void LauncherSettings::setGroupingMode(GroupingMode mode)
{
    const auto settings = openSettings();
    settings->setValue(qtKey(kGroupingModeKey), qtKey(rawValue(mode)));
    settings->sync();
}

} // namespace tessra
