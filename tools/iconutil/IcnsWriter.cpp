#include "tools/iconutil/IcnsWriter.h"

#include <array>
#include <cstdint>
#include <utility>

namespace iconutil {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kEntryHeaderBytes = 8;

void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

std::uint32_t readBigEndian(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + index]);
    return value;
}

} // namespace

std::string icnsFile(const std::vector<IcnsImage>& images)
{
    std::string body;
    for (const auto& image : images) {
        body += image.type;
        appendBigEndian(body, static_cast<std::uint32_t>(kEntryHeaderBytes + image.png.size()));
        body += image.png;
    }
    std::string file = "icns";
    appendBigEndian(file, static_cast<std::uint32_t>(kEntryHeaderBytes + body.size()));
    return file + body;
}

std::optional<std::pair<int, int>> pngSize(std::string_view bytes)
{
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 4 + 4;
    if (bytes.size() < kHeaderEnd || !bytes.starts_with(kPngSignature) || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto width = readBigEndian(bytes, 16);
    const auto height = readBigEndian(bytes, 20);
    constexpr std::uint32_t kLargest = 1u << 16;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest)
        return std::nullopt;
    return std::pair {static_cast<int>(width), static_cast<int>(height)};
}

std::optional<std::string> typeForSide(int side)
{
    constexpr std::array<std::pair<int, std::string_view>, 7> kTypes {{
        {16, "icp4"}, {32, "icp5"}, {64, "icp6"}, {128, "ic07"}, {256, "ic08"}, {512, "ic09"}, {1024, "ic10"},
    }};
    for (const auto& [pixels, type] : kTypes) {
        if (pixels == side)
            return std::string(type);
    }
    return std::nullopt;
}

} // namespace iconutil
