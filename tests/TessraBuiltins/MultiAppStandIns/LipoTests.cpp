#include "Platform/ToolRunner.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tessra {
namespace {

namespace fs = std::filesystem;

std::string bytes(std::initializer_list<unsigned> values)
{
    std::string text;
    for (const unsigned value : values)
        text.push_back(static_cast<char>(value));
    return text;
}

std::string bigEndian32(std::uint32_t value)
{
    return bytes({value >> 24, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff});
}

std::string bigEndian64(std::uint64_t value)
{
    return bigEndian32(static_cast<std::uint32_t>(value >> 32)) + bigEndian32(static_cast<std::uint32_t>(value));
}

/// A fat header listing `cpuTypes`, each slice 0x100 bytes from `firstOffset` on, padded
/// to `fileSize` bytes.
std::string fat(std::initializer_list<std::uint32_t> cpuTypes, bool wide = false, std::uint32_t firstOffset = 0x1000,
                std::size_t fileSize = 0x2000, std::uint32_t declaredCount = 0)
{
    std::string text = bigEndian32(wide ? 0xCAFEBABF : 0xCAFEBABE)
        + bigEndian32(declaredCount ? declaredCount : static_cast<std::uint32_t>(cpuTypes.size()));
    std::uint32_t offset = firstOffset;
    for (const auto cpu : cpuTypes) {
        text += bigEndian32(cpu) + bigEndian32(3);
        text += wide ? bigEndian64(offset) + bigEndian64(0x100) + bigEndian32(12) + bigEndian32(0)
                     : bigEndian32(offset) + bigEndian32(0x100) + bigEndian32(12);
        offset += 0x100;
    }
    if (text.size() < fileSize)
        text.resize(fileSize, '\0');
    return text;
}

std::string elf(unsigned machine, bool bigEndianData = false)
{
    std::string header(64, '\0');
    header.replace(0, 4, "\x7f" "ELF");
    header[4] = 2;
    header[5] = bigEndianData ? 2 : 1;
    header[18] = static_cast<char>(bigEndianData ? machine >> 8 : machine & 0xff);
    header[19] = static_cast<char>(bigEndianData ? machine & 0xff : machine >> 8);
    return header;
}

ToolRunner::Result lipo(const fs::path& file)
{
    return ToolRunner().run("/usr/bin/lipo", {"-archs", file.string()});
}

TEST(Lipo, NamesTheArchitecturesOfThinFatAndELFHeaders)
{
    test::TemporaryDirectory folder;
    const struct {
        const char* name;
        std::string content;
        const char* archs;
    } cases[] = {
        {"thin-x86_64", bytes({0xCF, 0xFA, 0xED, 0xFE, 0x07, 0x00, 0x00, 0x01}) + std::string(24, '\0'), "x86_64"},
        {"thin-arm64-32bit", bytes({0xCE, 0xFA, 0xED, 0xFE, 0x0C, 0x00, 0x00, 0x01}) + std::string(24, '\0'), "arm64"},
        {"thin-big-endian", bytes({0xFE, 0xED, 0xFA, 0xCF, 0x01, 0x00, 0x00, 0x0C}) + std::string(24, '\0'), "arm64"},
        {"fat", fat({0x01000007, 0x0100000C}), "x86_64 arm64"},
        {"fat-64", fat({0x0100000C, 0x01000007}, true), "arm64 x86_64"},
        {"fat-one", fat({0x0100000C}), "arm64"},
        {"elf-x86_64", elf(62), "x86_64"},
        {"elf-arm64", elf(183), "arm64"},
        {"elf-big-endian", elf(183, true), "arm64"},
    };
    for (const auto& c : cases) {
        test::writeFile(folder / c.name, c.content);
        const auto result = lipo(folder / c.name);
        EXPECT_EQ(result.status, 0) << c.name << ": " << result.standardError;
        EXPECT_EQ(result.standardOutput, std::string(c.archs) + "\n") << c.name;
    }
}

TEST(Lipo, RefusesHeadersItCannotReadWithItsFailureText)
{
    test::TemporaryDirectory folder;
    std::string truncatedTable = fat({0x01000007, 0x0100000C}, false, 0x1000, 0);
    truncatedTable.resize(8 + 20 + 10);
    std::string truncatedWide = fat({0x01000007}, true, 0x1000, 0);
    truncatedWide.resize(8 + 20);
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"short", bytes({0xCA, 0xFE, 0xBA})},
        {"magic-only", bytes({0xCA, 0xFE, 0xBA, 0xBE})},
        {"fat-no-slices", fat({}, false, 0x1000, 0x100)},
        {"fat-absurd-count", fat({0x01000007}, false, 0x1000, 0x2000, 0xFFFFFFFF)},
        {"fat-count-beyond-table", fat({0x01000007}, false, 0x1000, 0, 3)},
        {"fat-truncated-table", truncatedTable},
        {"fat-64-truncated-entry", truncatedWide},
        {"fat-slice-past-end", fat({0x01000007}, false, 0x1000, 0x1080)},
        {"fat-64-huge-offset", fat({0x01000007}, true, 0xFFFFFF00, 0x2000)},
        {"java-class", bytes({0xCA, 0xFE, 0xBA, 0xBE, 0x00, 0x00, 0x00, 0x34}) + std::string(64, '\0')},
        {"fat-unknown-cpu", fat({0x01000007, 0x00000012})},
        {"thin-unknown-cpu", bytes({0xCF, 0xFA, 0xED, 0xFE, 0x12, 0x00, 0x00, 0x00}) + std::string(24, '\0')},
        {"thin-cut", bytes({0xCF, 0xFA, 0xED, 0xFE, 0x07, 0x00})},
        {"elf-i386", elf(3)},
        {"elf-cut", elf(62).substr(0, 19)},
        {"elf-bad-data", [] { auto h = elf(62); h[5] = 7; return h; }()},
        {"text", "#!/bin/sh\necho hello\n"},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / c.name;
        test::writeFile(file, c.content);
        const auto result = lipo(file);
        EXPECT_EQ(result.status, 1) << c.name << ": " << result.standardOutput;
        EXPECT_EQ(result.standardError, "fatal error: can't figure out the architecture type of: " + file.string() + "\n")
            << c.name;
        EXPECT_EQ(result.standardOutput, "") << c.name;
    }
    for (const fs::path& other : {folder / "missing", folder.path()}) {
        const auto result = lipo(other);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.standardError, "fatal error: can't figure out the architecture type of: " + other.string() + "\n");
    }
}

TEST(Lipo, AcceptsOnlyTheArchsForm)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{{}, {"-info", "x"}, {"-archs"}, {"-archs", "a", "b"}}) {
        const auto result = ToolRunner().run("/usr/bin/lipo", arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.standardError.find("unsupported arguments"), std::string::npos);
    }
}

} // namespace
} // namespace tessra
