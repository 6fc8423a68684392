#pragma once

#include "TessraCore/Foundation/ISO8601.h"
#include "TessraCore/Foundation/SafeFormat.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

/// The machine at one moment, as the system information page shows it. Absent
/// optionals are facts this machine does not have or did not give; the text getters
/// turn the numbers into the page's Chinese texts, or, given the texts of a window's
/// language, into that language's.
struct SystemInfoSnapshot final {
    /// A text by its key ("value.unknown", "value.uptime.minutes" ...), filled with
    /// `arguments`: the system information plug-in's table in the window's language.
    using Texts = std::function<std::string(std::string_view key, const std::vector<SafeFormat::Argument>& arguments)>;

    /// The Chinese texts the getters without arguments use.
    [[nodiscard]] static const Texts& chineseTexts();

    std::string hostname;
    /// The hardware model identifier; "未知" when the machine does not say.
    std::string model;
    std::string chip;
    int cpuCores = 0;
    std::optional<int> performanceCores;
    std::optional<int> efficiencyCores;
    std::uint64_t physicalMemoryBytes = 0;
    std::optional<std::uint64_t> memoryUsedBytes;
    std::optional<std::uint64_t> memoryAvailableBytes;
    std::string macOSName;
    std::string macOSVersion;
    std::string macOSBuild;
    std::string kernelVersion;
    std::string architecture;
    TimePoint bootDate{};
    double uptimeSeconds = 0.0;
    std::int64_t diskTotalBytes = 0;
    std::int64_t diskFreeBytes = 0;
    std::optional<std::string> networkInterface;
    std::optional<std::string> primaryIPv4;
    std::optional<std::string> networkGateway;
    std::optional<int> batteryPercent;
    std::optional<bool> batteryCharging;
    std::optional<int> batteryTimeRemainingMinutes;
    std::optional<int> displayPointWidth;
    std::optional<int> displayPointHeight;
    std::optional<int> displayPixelWidth;
    std::optional<int> displayPixelHeight;
    std::optional<double> displayRefreshRate;
    std::optional<int> displayCount;
    std::optional<std::string> deviceName;
    std::optional<std::string> deviceGeneration;
    std::optional<std::string> deviceCategory;
    /// The device picture of the catalogue, only when that file exists.
    std::optional<std::filesystem::path> artworkURL;

    /// The version, with the build in full-width parentheses when there is one.
    [[nodiscard]] std::string osVersionText() const;
    [[nodiscard]] std::string osVersionText(const Texts& texts) const;
    /// Installed memory in the memory style.
    [[nodiscard]] std::string physicalMemoryText() const;
    /// Memory in use in the memory style, "未知" when unknown.
    [[nodiscard]] std::string memoryUsedText() const;
    [[nodiscard]] std::string memoryUsedText(const Texts& texts) const;
    /// "可用 <free> / 共 <total>", both in the file style.
    [[nodiscard]] std::string diskUsageText() const;
    [[nodiscard]] std::string diskUsageText(const Texts& texts) const;
    /// Minutes, hours and minutes, or days and hours, by the size of the uptime.
    [[nodiscard]] std::string uptimeText() const;
    [[nodiscard]] std::string uptimeText(const Texts& texts) const;
    /// "M月d日 HH:mm" in local time, such as "3月5日 08:07".
    [[nodiscard]] std::string bootDateText() const;
    [[nodiscard]] std::string bootDateText(const Texts& texts) const;
    /// No battery, charging, on battery, or the time left.
    [[nodiscard]] std::string batteryStatusText() const;
    [[nodiscard]] std::string batteryStatusText(const Texts& texts) const;
    /// "<width> × <height>" in points, "未知" without both.
    [[nodiscard]] std::string displayResolutionText() const;
    [[nodiscard]] std::string displayResolutionText(const Texts& texts) const;
    /// The pixel size with its scale, absent when unknown or equal to the point size.
    [[nodiscard]] std::optional<std::string> displayPixelsText() const;
    [[nodiscard]] std::optional<std::string> displayPixelsText(const Texts& texts) const;
    /// The rounded refresh rate in Hz, absent below 1 Hz or when unknown.
    [[nodiscard]] std::optional<std::string> displayRefreshText() const;

    friend bool operator==(const SystemInfoSnapshot&, const SystemInfoSnapshot&) = default;
};

} // namespace tessra
