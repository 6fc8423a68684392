#include "TessraBuiltins/SystemInfo/SystemInfoSnapshot.h"

#include "TessraBuiltins/SystemInfo/ByteCountFormatter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace tessra {
namespace {

constexpr std::string_view kUnknown = "未知";
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;

std::string dimensions(int width, int height)
{
    return std::to_string(width) + " × " + std::to_string(height);
}

} // namespace

std::string SystemInfoSnapshot::osVersionText() const
{
    if (macOSBuild.empty())
        return macOSVersion;
    return macOSVersion + "（" + macOSBuild + "）";
}

std::string SystemInfoSnapshot::physicalMemoryText() const
{
    return ByteCountFormatter::memory(physicalMemoryBytes);
}

std::string SystemInfoSnapshot::memoryUsedText() const
{
    return memoryUsedBytes ? ByteCountFormatter::memory(*memoryUsedBytes) : std::string(kUnknown);
}

std::string SystemInfoSnapshot::diskUsageText() const
{
    return "可用 " + ByteCountFormatter::file(diskFreeBytes) + " / 共 " + ByteCountFormatter::file(diskTotalBytes);
}

std::string SystemInfoSnapshot::uptimeText() const
{
    // A negative or not-a-number uptime counts as none at all.
    const std::int64_t seconds = std::isfinite(uptimeSeconds) && uptimeSeconds > 0
        ? static_cast<std::int64_t>(std::min(uptimeSeconds, 9.0e15))
        : 0;
    if (seconds < kSecondsPerHour)
        return std::to_string(seconds / 60) + " 分钟";
    if (seconds < kSecondsPerDay)
        return std::to_string(seconds / kSecondsPerHour) + " 小时 " + std::to_string(seconds % kSecondsPerHour / 60)
            + " 分钟";
    return std::to_string(seconds / kSecondsPerDay) + " 天 " + std::to_string(seconds % kSecondsPerDay / kSecondsPerHour)
        + " 小时";
}

std::string SystemInfoSnapshot::bootDateText() const
{
    const std::time_t time = std::chrono::system_clock::to_time_t(bootDate);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return std::string(kUnknown);
    char text[64];
    std::snprintf(text, sizeof text, "%d月%d日 %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

std::string SystemInfoSnapshot::batteryStatusText() const
{
    if (!batteryCharging)
        return "未检测到电池";
    if (*batteryCharging)
        return "正在充电";
    if (!batteryTimeRemainingMinutes)
        return "使用电池";
    const int minutes = *batteryTimeRemainingMinutes;
    std::string text = "约 ";
    if (minutes >= 60)
        text += std::to_string(minutes / 60) + " 小时 ";
    return text + std::to_string(minutes % 60) + " 分钟";
}

std::string SystemInfoSnapshot::displayResolutionText() const
{
    if (!displayPointWidth || !displayPointHeight)
        return std::string(kUnknown);
    return dimensions(*displayPointWidth, *displayPointHeight);
}

std::optional<std::string> SystemInfoSnapshot::displayPixelsText() const
{
    if (!displayPixelWidth || !displayPixelHeight)
        return std::nullopt;
    if (displayPixelWidth == displayPointWidth && displayPixelHeight == displayPointHeight)
        return std::nullopt;
    std::string scale = "1";
    if (displayPointWidth && *displayPointWidth >= 1) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(*displayPixelWidth) / *displayPointWidth);
        scale = text;
    }
    return dimensions(*displayPixelWidth, *displayPixelHeight) + " 像素（" + scale + "x）";
}

std::optional<std::string> SystemInfoSnapshot::displayRefreshText() const
{
    if (!displayRefreshRate || !std::isfinite(*displayRefreshRate) || *displayRefreshRate < 1)
        return std::nullopt;
    return std::to_string(static_cast<long long>(std::lround(std::min(*displayRefreshRate, 1.0e9)))) + " Hz";
}

} // namespace tessra
