/*
 * Derives the page's fractions and percents from a snapshot's byte counts, and picks the battery
 * symbol. Each fraction and its percent apply the same guard, so they agree on when there is
 * nothing to measure.
 */
#include "Tessra/Pages/SystemInfo/SystemInfoFigures.h"

#include <algorithm>
#include <cmath>

namespace tessra::SystemInfoFigures {
namespace {

// The compiler's 128-bit integer, for a product of two byte counts that cannot overflow.
__extension__ using Wide = unsigned __int128;

/// part × 100 ÷ whole, truncated and capped at 100.
int percentOf(Wide part, Wide whole)
{
    // Callers rule out a zero whole first. 2 of 3 bytes gives 200 / 3 = 66; 5 of 4 gives 125,
    // capped to 100 before the narrowing to int.
    return static_cast<int>(std::min<Wide>(100, part * 100 / whole));
}

std::uint64_t usedDiskBytes(const SystemInfoSnapshot& snapshot)
{
    // Free space above the total counts as the total: 120 free of 100 gives 0 used, not a negative
    // number.
    const std::int64_t used = snapshot.diskTotalBytes - std::min(snapshot.diskFreeBytes, snapshot.diskTotalBytes);
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, used));
}

} // namespace

double storageFraction(const SystemInfoSnapshot& snapshot)
{
    if (snapshot.diskTotalBytes <= 0)
        return 0;
    return std::min(1.0, static_cast<double>(usedDiskBytes(snapshot)) / static_cast<double>(snapshot.diskTotalBytes));
}

std::optional<double> memoryFraction(const SystemInfoSnapshot& snapshot)
{
    if (!snapshot.memoryUsedBytes || snapshot.physicalMemoryBytes == 0)
        return std::nullopt;
    return std::min(1.0, static_cast<double>(*snapshot.memoryUsedBytes) / static_cast<double>(snapshot.physicalMemoryBytes));
}

int storagePercent(const SystemInfoSnapshot& snapshot)
{
    if (snapshot.diskTotalBytes <= 0)
        return 0;
    return percentOf(usedDiskBytes(snapshot), static_cast<std::uint64_t>(snapshot.diskTotalBytes));
}

std::optional<int> memoryPercent(const SystemInfoSnapshot& snapshot)
{
    if (!snapshot.memoryUsedBytes || snapshot.physicalMemoryBytes == 0)
        return std::nullopt;
    return percentOf(*snapshot.memoryUsedBytes, snapshot.physicalMemoryBytes);
}

std::string batterySymbol(int percent, std::optional<bool> charging)
{
    if (charging.value_or(false))
        return "battery.100percent.bolt";
    // 10 shows empty, 11 to 25 a quarter, 26 half and 76 full. An unknown charging state counts as
    // not charging.
    if (percent < 11)
        return "battery.0percent";
    if (percent <= 25)
        return "battery.25percent";
    if (percent <= 50)
        return "battery.50percent";
    if (percent <= 75)
        return "battery.75percent";
    return "battery.100percent";
}

double clamped(double fraction)
{
    // NaN fails every ordered comparison, so without its own test it would pass through std::min
    // to the caller.
    if (std::isnan(fraction) || fraction <= 0)
        return 0;
    return std::min(fraction, 1.0);
}

} // namespace tessra::SystemInfoFigures
