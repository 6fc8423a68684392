// Stand-in for the system's lipo, naming the architectures of an executable:
//   lipo -archs <file>
// It reads thin and fat Mach-O headers (either byte order; 32- and 64-bit fat tables)
// and ELF headers. CPU types 0x01000007 and 0x0100000C and ELF machines 62 and 183
// are "x86_64" and "arm64"; anything else, or a header cut short, is
// "fatal error: can't figure out the architecture type of: <file>" and status 1.
// Only the header and the fat table are read, never past the end of the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kCpuX86_64 = 0x01000007;
constexpr std::uint32_t kCpuArm64 = 0x0100000C;
constexpr std::uint16_t kElfX86_64 = 62;
constexpr std::uint16_t kElfAarch64 = 183;
// A fat file never holds more slices than this; a larger count is no fat header
// (a Java class file starts with the same magic number).
constexpr std::uint32_t kMostFatSlices = 32;

struct Bytes {
    std::string data;
    std::uint64_t fileSize = 0;

    [[nodiscard]] bool has(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= data.size() && length <= data.size() - offset;
    }
    [[nodiscard]] std::uint64_t read(std::uint64_t offset, int length, bool bigEndian) const
    {
        std::uint64_t value = 0;
        for (int i = 0; i < length; ++i) {
            const auto byte = static_cast<std::uint8_t>(data[offset + static_cast<std::uint64_t>(bigEndian ? i : length - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }
};

std::optional<std::string> cpuName(std::uint64_t cpuType)
{
    if (cpuType == kCpuX86_64)
        return "x86_64";
    if (cpuType == kCpuArm64)
        return "arm64";
    return std::nullopt;
}

std::optional<Bytes> readHeader(const char* file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    stream.seekg(0, std::ios::end);
    const auto end = stream.tellg();
    if (end < 0)
        return std::nullopt;
    stream.seekg(0);
    Bytes bytes;
    bytes.fileSize = static_cast<std::uint64_t>(end);
    // The fat table at most: 8 bytes of header and 32 entries of 32 bytes.
    constexpr std::uint64_t kMostHeaderBytes = 8 + kMostFatSlices * 32;
    bytes.data.resize(static_cast<std::size_t>(std::min(bytes.fileSize, kMostHeaderBytes)));
    if (!stream.read(bytes.data.data(), static_cast<std::streamsize>(bytes.data.size())))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::string>> fatArchitectures(const Bytes& bytes, bool wide)
{
    if (!bytes.has(4, 4))
        return std::nullopt;
    const std::uint64_t count = bytes.read(4, 4, true);
    if (count == 0 || count > kMostFatSlices)
        return std::nullopt;
    const std::uint64_t entrySize = wide ? 32 : 20;
    std::vector<std::string> names;
    for (std::uint64_t index = 0; index < count; ++index) {
        const std::uint64_t entry = 8 + index * entrySize;
        if (!bytes.has(entry, entrySize))
            return std::nullopt;
        const auto name = cpuName(bytes.read(entry, 4, true));
        const std::uint64_t offset = wide ? bytes.read(entry + 8, 8, true) : bytes.read(entry + 8, 4, true);
        const std::uint64_t size = wide ? bytes.read(entry + 16, 8, true) : bytes.read(entry + 12, 4, true);
        // A slice must lie in the file; a table that points past its end is damaged.
        if (!name || offset > bytes.fileSize || size > bytes.fileSize - offset)
            return std::nullopt;
        names.push_back(*name);
    }
    return names;
}

std::optional<std::vector<std::string>> architectures(const Bytes& bytes)
{
    if (!bytes.has(0, 4))
        return std::nullopt;
    const std::uint64_t magic = bytes.read(0, 4, true);
    if (magic == 0xCAFEBABE || magic == 0xCAFEBABF)
        return fatArchitectures(bytes, magic == 0xCAFEBABF);
    // Thin Mach-O: FEEDFACE / FEEDFACF, as stored in either byte order.
    const bool bigEndian = magic == 0xFEEDFACE || magic == 0xFEEDFACF;
    const bool littleEndian = magic == 0xCEFAEDFE || magic == 0xCFFAEDFE;
    if (bigEndian || littleEndian) {
        if (!bytes.has(4, 4))
            return std::nullopt;
        const auto name = cpuName(bytes.read(4, 4, bigEndian));
        return name ? std::optional(std::vector{*name}) : std::nullopt;
    }
    if (magic == 0x7F454C46) { // "\x7fELF"
        if (!bytes.has(18, 2) || (bytes.data[5] != 1 && bytes.data[5] != 2))
            return std::nullopt;
        const auto machine = static_cast<std::uint16_t>(bytes.read(18, 2, bytes.data[5] == 2));
        if (machine == kElfX86_64)
            return std::vector<std::string>{"x86_64"};
        if (machine == kElfAarch64)
            return std::vector<std::string>{"arm64"};
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "-archs") {
        std::fprintf(stderr, "lipo: unsupported arguments: only -archs <file> is available\n");
        return 1;
    }
    const auto bytes = readHeader(argv[2]);
    const auto names = bytes ? architectures(*bytes) : std::nullopt;
    if (!names) {
        std::fprintf(stderr, "fatal error: can't figure out the architecture type of: %s\n", argv[2]);
        return 1;
    }
    std::string line;
    for (const auto& name : *names)
        line += (line.empty() ? "" : " ") + name;
    std::printf("%s\n", line.c_str());
    return 0;
}
