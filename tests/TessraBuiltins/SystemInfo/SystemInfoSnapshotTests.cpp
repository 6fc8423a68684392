#include "TessraBuiltins/SystemInfo/SystemInfoSnapshot.h"

#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace tessra {
namespace {

TEST(SystemInfoSnapshot, UptimeReadsInMinutesHoursOrDays)
{
    const struct {
        double seconds;
        const char* expected;
    } cases[] = {
        {0, "0 分钟"},
        {59.9, "0 分钟"},
        {3599.9, "59 分钟"},
        {3600, "1 小时 0 分钟"},
        {3660, "1 小时 1 分钟"},
        {86399, "23 小时 59 分钟"},
        {86400, "1 天 0 小时"},
        {86400 * 3 + 3600 * 5 + 59 * 60, "3 天 5 小时"},
        {-5, "0 分钟"},
        {std::numeric_limits<double>::quiet_NaN(), "0 分钟"},
    };
    for (const auto& c : cases) {
        SystemInfoSnapshot snapshot;
        snapshot.uptimeSeconds = c.seconds;
        EXPECT_EQ(snapshot.uptimeText(), c.expected) << c.seconds;
    }
}

TEST(SystemInfoSnapshot, BatteryStatusSaysChargingOnBatteryOrTheTimeLeft)
{
    const struct {
        std::optional<bool> charging;
        std::optional<int> minutes;
        const char* expected;
    } cases[] = {
        {std::nullopt, 90, "未检测到电池"},
        {true, 90, "正在充电"},
        {false, std::nullopt, "使用电池"},
        {false, 0, "约 0 分钟"},
        {false, 59, "约 59 分钟"},
        {false, 60, "约 1 小时 0 分钟"},
        {false, 135, "约 2 小时 15 分钟"},
    };
    for (const auto& c : cases) {
        SystemInfoSnapshot snapshot;
        snapshot.batteryCharging = c.charging;
        snapshot.batteryTimeRemainingMinutes = c.minutes;
        EXPECT_EQ(snapshot.batteryStatusText(), c.expected) << c.expected;
    }
}

TEST(SystemInfoSnapshot, DisplayTextsShowPointsPixelsScaleAndRate)
{
    const std::optional<int> none;
    const struct {
        std::optional<int> pointWidth, pointHeight, pixelWidth, pixelHeight;
        const char* resolution;
        std::optional<std::string> pixels;
    } cases[] = {
        {1512, 982, 3024, 1964, "1512 × 982", "3024 × 1964 像素（2x）"},
        {1920, 1080, 1920, 1080, "1920 × 1080", std::nullopt},          // pixels equal points
        {1920, 1080, 1920, 1200, "1920 × 1080", "1920 × 1200 像素（1x）"}, // only one side differs
        {1280, 800, 3200, 2000, "1280 × 800", "3200 × 2000 像素（2x）"},   // 2.5 to even
        {1000, 800, 1750, 1400, "1000 × 800", "1750 × 1400 像素（2x）"},   // 1.75
        {1000, 800, 1250, 1000, "1000 × 800", "1250 × 1000 像素（1x）"},   // 1.25
        {none, none, 3024, 1964, "未知", "3024 × 1964 像素（1x）"},        // no point width: scale 1
        {0, 982, 3024, 1964, "0 × 982", "3024 × 1964 像素（1x）"},         // below 1: scale 1
        {1512, none, 3024, 1964, "未知", "3024 × 1964 像素（2x）"},
        {1512, 982, none, 1964, "1512 × 982", std::nullopt},
        {1512, 982, 3024, none, "1512 × 982", std::nullopt},
    };
    for (const auto& c : cases) {
        SystemInfoSnapshot snapshot;
        snapshot.displayPointWidth = c.pointWidth;
        snapshot.displayPointHeight = c.pointHeight;
        snapshot.displayPixelWidth = c.pixelWidth;
        snapshot.displayPixelHeight = c.pixelHeight;
        EXPECT_EQ(snapshot.displayResolutionText(), c.resolution) << c.resolution;
        EXPECT_EQ(snapshot.displayPixelsText(), c.pixels) << c.pixels.value_or("absent");
    }
}

TEST(SystemInfoSnapshot, RefreshRateIsRoundedAndAbsentBelowOneHertz)
{
    const struct {
        std::optional<double> rate;
        std::optional<std::string> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {0.0, std::nullopt},
        {0.99, std::nullopt},
        {1.0, "1 Hz"},
        {59.94, "60 Hz"},
        {60.0, "60 Hz"},
        {119.5, "120 Hz"},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        SystemInfoSnapshot snapshot;
        snapshot.displayRefreshRate = c.rate;
        EXPECT_EQ(snapshot.displayRefreshText(), c.expected) << c.rate.value_or(-1);
    }
}

TEST(SystemInfoSnapshot, VersionMemoryAndDiskTexts)
{
    SystemInfoSnapshot snapshot;
    snapshot.macOSVersion = "12";
    EXPECT_EQ(snapshot.osVersionText(), "12");
    snapshot.macOSBuild = "20240610";
    EXPECT_EQ(snapshot.osVersionText(), "12（20240610）");

    snapshot.physicalMemoryBytes = 16ull << 30;
    EXPECT_EQ(snapshot.physicalMemoryText(), "16 GB");
    EXPECT_EQ(snapshot.memoryUsedText(), "未知");
    snapshot.memoryUsedBytes = 3ull << 29;
    EXPECT_EQ(snapshot.memoryUsedText(), "1.5 GB");

    snapshot.diskFreeBytes = 250'000'000'000;
    snapshot.diskTotalBytes = 1'000'000'000'000;
    EXPECT_EQ(snapshot.diskUsageText(), "可用 250 GB / 共 1 TB");
}

TEST(SystemInfoSnapshot, BootDateIsTheLocalMonthDayAndTime)
{
    // A POSIX zone string: no time-zone database needed.
    test::ScopedEnvironmentVariable timeZone{"TZ", "CST-8"};
    ::tzset();
    SystemInfoSnapshot snapshot;
    // 2024-03-05 00:07:00 UTC is 08:07 in Shanghai.
    snapshot.bootDate = TimePoint(std::chrono::seconds(1'709'597'220));
    EXPECT_EQ(snapshot.bootDateText(), "3月5日 08:07");
    // 2024-12-31 16:30 UTC is already New Year's Day there.
    snapshot.bootDate = TimePoint(std::chrono::seconds(1'735'662'600));
    EXPECT_EQ(snapshot.bootDateText(), "1月1日 00:30");
}

} // namespace
} // namespace tessra
