#include "tools/osacompile/DefaultIcon.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace osacompile {
namespace {

constexpr int kSide = 128;
constexpr int kCornerRadius = 28;

void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void appendChunk(std::string& png, std::string_view type, std::string_view data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    png += typed;
    const auto crc = ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    appendBigEndian(png, static_cast<std::uint32_t>(crc));
}

/// True outside the tile's rounded corners.
bool outsideTile(int x, int y)
{
    const auto corner = [](int c) { return c < kCornerRadius ? kCornerRadius - c : (c >= kSide - kCornerRadius ? c - (kSide - kCornerRadius - 1) : 0); };
    const int dx = corner(x);
    const int dy = corner(y);
    return dx * dx + dy * dy > kCornerRadius * kCornerRadius;
}

std::string pixels()
{
    std::string rows;
    for (int y = 0; y < kSide; ++y) {
        rows += '\0'; // filter: none
        for (int x = 0; x < kSide; ++x) {
            const bool outside = outsideTile(x, y);
            const char grey = static_cast<char>(0xe6);
            rows += outside ? std::string(4, '\0') : std::string {grey, grey, grey, static_cast<char>(0xff)};
        }
    }
    return rows;
}

std::string png()
{
    const std::string raw = pixels();
    uLongf size = ::compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(size, '\0');
    if (::compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                    static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        throw std::runtime_error("the default icon cannot be compressed");
    compressed.resize(size);

    std::string header;
    appendBigEndian(header, kSide);
    appendBigEndian(header, kSide);
    header += std::string {8, 6, 0, 0, 0}; // 8 bits per sample, RGBA, deflate, no filter, no interlace
    std::string out = "\x89PNG\r\n\x1a\n";
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", compressed);
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace

std::string defaultIcon()
{
    const std::string image = png();
    std::string icns = "icns";
    appendBigEndian(icns, static_cast<std::uint32_t>(8 + 8 + image.size()));
    icns += "ic07"; // 128 × 128
    appendBigEndian(icns, static_cast<std::uint32_t>(8 + image.size()));
    return icns + image;
}

} // namespace osacompile
