/*
 * Checks the texts ByteCountFormatter gives for byte counts, in steps of 1000 for files and of
 * 1024 for memory, with one decimal at most.
 */
#include "TessraBuiltins/SystemInfo/ByteCountFormatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tessra {
namespace {

// PB is the last unit, so the largest value, about 9.2234e18, stays at 9223.4 PB. The smallest has
// a magnitude of 2^63, which does not fit in int64_t, so it cannot simply be negated.
TEST(ByteCountFormatter, FileStyleCountsInThousands)
{
    const struct {
        std::int64_t bytes;
        const char* expected;
    } cases[] = {
        {0, "0 B"},
        {512, "512 B"},
        {999, "999 B"},
        {1000, "1 KB"},
        {1023, "1 KB"},
        {1024, "1 KB"},
        {1049, "1 KB"},        // 1.049 rounds to 1.0, and ".0" is dropped
        {1050, "1.1 KB"},      // half a tenth rounds up
        {1'500'000, "1.5 MB"},
        {999'949, "999.9 KB"},
        {999'950, "1 MB"},     // would round to 1000.0 KB
        {16'000'000'000, "16 GB"},
        {2'340'000'000'000, "2.3 TB"},
        {1'000'000'000'000'000, "1 PB"},
        {std::numeric_limits<std::int64_t>::max(), "9223.4 PB"},
        {-1'500'000, "-1.5 MB"},
        {std::numeric_limits<std::int64_t>::min(), "-9223.4 PB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteCountFormatter::file(c.bytes), c.expected) << c.bytes;
}

// 1000 stays in bytes here because the next unit starts at 1024. 2^60 bytes are 1024 PB, and the
// largest value, one below 2^64, rounds up to 16384 PB.
TEST(ByteCountFormatter, MemoryStyleCountsInUnitsOf1024)
{
    constexpr std::uint64_t kKiB = 1024;
    constexpr std::uint64_t kGiB = kKiB * kKiB * kKiB;
    const struct {
        std::uint64_t bytes;
        const char* expected;
    } cases[] = {
        {0, "0 B"},
        {1000, "1000 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {kKiB * kKiB * 3 / 2, "1.5 MB"},
        {kKiB * kKiB - 1, "1 MB"},   // 1023.999 KB rounds up into the next unit
        {16 * kGiB, "16 GB"},
        {16 * kGiB + kGiB / 10, "16.1 GB"},
        {kGiB * kKiB * kKiB * kKiB, "1024 PB"},
        {std::numeric_limits<std::uint64_t>::max(), "16384 PB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteCountFormatter::memory(c.bytes), c.expected) << c.bytes;
}

} // namespace
} // namespace tessra
