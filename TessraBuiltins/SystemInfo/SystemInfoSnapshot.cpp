/*
 * Turns the raw numbers of a snapshot into display texts. Most getters come in pairs: the one
 * without arguments passes the shared Chinese texts to its overload, which picks a key, works out
 * the arguments and leaves the wording to the given function. Memory, disk and refresh texts get
 * their numbers and units here, whatever the language. The getters change no field, so a snapshot
 * can be rendered repeatedly in several languages.
 */
#include "TessraBuiltins/SystemInfo/SystemInfoSnapshot.h"

#include "TessraBuiltins/SystemInfo/ByteCountFormatter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string_view>

namespace tessra {
namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;

/// The getters' own texts, as the system information plug-in's Chinese table holds them.
const std::map<std::string_view, std::string_view>& chineseFormats()
{
    // Keys and formats are views of string literals, which live as long as the program, so the map
    // owns no text. Numbered placeholders such as %1$d let a translation reorder the arguments;
    // their types must match what the getters pass.
    static const std::map<std::string_view, std::string_view> formats{
        {"value.battery.charging", "正在充电"},
        {"value.battery.none", "未检测到电池"},
        {"value.battery.onBattery", "使用电池"},
        {"value.battery.remainingHours", "约 %1$d 小时 %2$d 分钟"},
        {"value.battery.remainingMinutes", "约 %d 分钟"},
        {"value.bootDate", "%1$d月%2$d日 %3$02d:%4$02d"},
        {"value.diskUsage", "可用 %1$@ / 共 %2$@"},
        {"value.osVersion.build", "%1$@（%2$@）"},
        {"value.pixels", "%1$@ 像素（%2$@x）"},
        {"value.unknown", "未知"},
        {"value.uptime.days", "%1$d 天 %2$d 小时"},
        {"value.uptime.hours", "%1$d 小时 %2$d 分钟"},
        {"value.uptime.minutes", "%d 分钟"},
    };
    return formats;
}

std::string dimensions(int width, int height)
{
    return std::to_string(width) + " × " + std::to_string(height);
}

} // namespace

const SystemInfoSnapshot::Texts& SystemInfoSnapshot::chineseTexts()
{
    static const Texts texts = [](std::string_view key, const std::vector<SafeFormat::Argument>& arguments) {
        const auto found = chineseFormats().find(key);
        // An unknown key comes back as its own text, so a missing entry shows up on the page
        // instead of failing.
        return found == chineseFormats().end() ? std::string(key) : SafeFormat::format(found->second, arguments);
    };
    return texts;
}

std::string SystemInfoSnapshot::osVersionText() const
{
    return osVersionText(chineseTexts());
}

std::string SystemInfoSnapshot::osVersionText(const Texts& texts) const
{
    // Without a build the version stands alone, which avoids an empty pair of parentheses.
    if (macOSBuild.empty())
        return macOSVersion;
    return texts("value.osVersion.build", {macOSVersion, macOSBuild});
}

std::string SystemInfoSnapshot::physicalMemoryText() const
{
    return ByteCountFormatter::memory(physicalMemoryBytes);
}

std::string SystemInfoSnapshot::memoryUsedText() const
{
    return memoryUsedText(chineseTexts());
}

std::string SystemInfoSnapshot::memoryUsedText(const Texts& texts) const
{
    return memoryUsedBytes ? ByteCountFormatter::memory(*memoryUsedBytes) : texts("value.unknown", {});
}

std::string SystemInfoSnapshot::diskUsageText() const
{
    return diskUsageText(chineseTexts());
}

std::string SystemInfoSnapshot::diskUsageText(const Texts& texts) const
{
    return texts("value.diskUsage", {ByteCountFormatter::file(diskFreeBytes), ByteCountFormatter::file(diskTotalBytes)});
}

std::string SystemInfoSnapshot::uptimeText() const
{
    return uptimeText(chineseTexts());
}

std::string SystemInfoSnapshot::uptimeText(const Texts& texts) const
{
    // A negative or not-a-number uptime counts as none at all.
    const std::int64_t seconds = std::isfinite(uptimeSeconds) && uptimeSeconds > 0
        ? static_cast<std::int64_t>(std::min(uptimeSeconds, 9.0e15))
        : 0;
    if (seconds < kSecondsPerHour)
        return texts("value.uptime.minutes", {seconds / 60});
    if (seconds < kSecondsPerDay)
        return texts("value.uptime.hours", {seconds / kSecondsPerHour, seconds % kSecondsPerHour / 60});
    // Each division drops the remainder, so 90000 seconds give 1 day and 90000 % 86400 / 3600 = 1
    // hour; the minutes are left out.
    return texts("value.uptime.days", {seconds / kSecondsPerDay, seconds % kSecondsPerDay / kSecondsPerHour});
}

std::string SystemInfoSnapshot::bootDateText() const
{
    return bootDateText(chineseTexts());
}

std::string SystemInfoSnapshot::bootDateText(const Texts& texts) const
{
    const std::time_t time = std::chrono::system_clock::to_time_t(bootDate);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return texts("value.unknown", {});
    // tm_mon counts from 0, so March is stored as 2 and needs the added 1; tm_mday already starts
    // at 1.
    return texts("value.bootDate", {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min});
}

std::string SystemInfoSnapshot::batteryStatusText() const
{
    return batteryStatusText(chineseTexts());
}

std::string SystemInfoSnapshot::batteryStatusText(const Texts& texts) const
{
    // The charging flag also tells whether there is a battery: absent means none, so this test
    // must precede the dereference below.
    if (!batteryCharging)
        return texts("value.battery.none", {});
    if (*batteryCharging)
        return texts("value.battery.charging", {});
    if (!batteryTimeRemainingMinutes)
        return texts("value.battery.onBattery", {});
    const int minutes = *batteryTimeRemainingMinutes;
    // 135 minutes become 2 hours 15 minutes, while 59 stays in the minutes form.
    if (minutes >= 60)
        return texts("value.battery.remainingHours", {minutes / 60, minutes % 60});
    return texts("value.battery.remainingMinutes", {minutes % 60});
}

std::string SystemInfoSnapshot::displayResolutionText() const
{
    return displayResolutionText(chineseTexts());
}

std::string SystemInfoSnapshot::displayResolutionText(const Texts& texts) const
{
    if (!displayPointWidth || !displayPointHeight)
        return texts("value.unknown", {});
    return dimensions(*displayPointWidth, *displayPointHeight);
}

std::optional<std::string> SystemInfoSnapshot::displayPixelsText() const
{
    return displayPixelsText(chineseTexts());
}

std::optional<std::string> SystemInfoSnapshot::displayPixelsText(const Texts& texts) const
{
    if (!displayPixelWidth || !displayPixelHeight)
        return std::nullopt;
    // An absent point size never equals a present pixel size, so the pixels are then still shown,
    // with the scale left at "1".
    if (displayPixelWidth == displayPointWidth && displayPixelHeight == displayPointHeight)
        return std::nullopt;
    std::string scale = "1";
    // Requiring at least 1 rules out a division by zero. A width of 2880 pixels over 1440 points
    // gives "2"; the scale is rounded to a whole number.
    if (displayPointWidth && *displayPointWidth >= 1) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(*displayPixelWidth) / *displayPointWidth);
        scale = text;
    }
    return texts("value.pixels", {dimensions(*displayPixelWidth, *displayPixelHeight), scale});
}

std::optional<std::string> SystemInfoSnapshot::displayRefreshText() const
{
    // The finite check rejects NaN, which would pass the comparison with 1.
    if (!displayRefreshRate || !std::isfinite(*displayRefreshRate) || *displayRefreshRate < 1)
        return std::nullopt;
    // The cap keeps the rounded value within long, even where that has 32 bits; 59.94 gives "60
    // Hz".
    return std::to_string(static_cast<long long>(std::lround(std::min(*displayRefreshRate, 1.0e9)))) + " Hz";
}

} // namespace tessra
