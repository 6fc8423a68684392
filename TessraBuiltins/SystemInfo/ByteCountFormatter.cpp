#include "TessraBuiltins/SystemInfo/ByteCountFormatter.h"

#include <array>
#include <string_view>

namespace tessra {
namespace {

constexpr std::array<std::string_view, 6> kUnits{"B", "KB", "MB", "GB", "TB", "PB"};

/// `bytes` in the largest unit of `base` not above it, rounded to tenths.
std::string formatMagnitude(std::uint64_t bytes, std::uint64_t base)
{
    std::size_t unit = 0;
    std::uint64_t divisor = 1;
    while (unit + 1 < kUnits.size() && bytes / divisor >= base) {
        divisor *= base;
        ++unit;
    }
    if (unit == 0)
        return std::to_string(bytes) + " B";

    // Tenths, rounded half up, without overflow: the remainder times ten stays far
    // below 2^64 for every divisor up to 1024^5.
    const std::uint64_t whole = bytes / divisor;
    const std::uint64_t remainder = bytes % divisor;
    std::uint64_t tenths = whole * 10 + (remainder * 10 + divisor / 2) / divisor;
    // 999.96 KB rounds to 1000 KB: that reads better as the next unit.
    if (tenths >= base * 10 && unit + 1 < kUnits.size()) {
        ++unit;
        tenths = (tenths + base / 2) / base;
    }
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        text += "." + std::to_string(tenths % 10);
    return text + " " + std::string(kUnits[unit]);
}

} // namespace

std::string ByteCountFormatter::file(std::int64_t bytes)
{
    if (bytes >= 0)
        return formatMagnitude(static_cast<std::uint64_t>(bytes), 1000);
    // The magnitude of the smallest value does not fit int64: take it unsigned.
    return "-" + formatMagnitude(0 - static_cast<std::uint64_t>(bytes), 1000);
}

std::string ByteCountFormatter::memory(std::uint64_t bytes)
{
    return formatMagnitude(bytes, 1024);
}

} // namespace tessra
