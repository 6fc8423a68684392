#pragma once

// Property lists holding a NUL byte in a string or a dictionary key, XML and binary.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessra::test {

/// An XML property list of one dictionary; `body` is its raw contents.
inline std::string xmlDictionary(std::string_view body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + std::string(body)
         + "</dict></plist>\n";
}

/// A binary ASCII string object (at most 255 bytes; from 15 on the length follows as an integer).
inline std::string binaryASCII(std::string_view text)
{
    if (text.size() < 15)
        return static_cast<char>(0x50 | text.size()) + std::string(text);
    return std::string {'\x5f', '\x10', static_cast<char>(text.size())} + std::string(text);
}

/// A binary UTF-16 string object of code units below 256 (at most 14 of them).
inline std::string binaryUTF16(std::string_view latin1)
{
    std::string object(1, static_cast<char>(0x60 | latin1.size()));
    for (const char c : latin1)
        object += std::string {'\0', c};
    return object;
}

/// A binary property list of one dictionary (fewer than 15 entries) of raw key and value objects.
inline std::string binaryDictionary(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string bytes = "bplist00";
    std::vector<std::size_t> offsets {bytes.size()};
    bytes += static_cast<char>(0xd0 | entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
        bytes += static_cast<char>(1 + 2 * index);
    for (std::size_t index = 0; index < entries.size(); ++index)
        bytes += static_cast<char>(2 + 2 * index);
    for (const auto& [key, value] : entries) {
        offsets.push_back(bytes.size());
        bytes += key;
        offsets.push_back(bytes.size());
        bytes += value;
    }
    // One-byte offsets and references: the whole list stays under 256 bytes.
    const std::size_t table = bytes.size();
    for (const std::size_t offset : offsets)
        bytes += static_cast<char>(offset);
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<char>(offsets.size());
    trailer[31] = static_cast<char>(table);
    return bytes + trailer;
}

/// The three ways a NUL byte reaches libplist's asserting calls, each with the
/// identifier "com.example.hostile".
inline std::vector<std::pair<std::string, std::string>> propertyListsHoldingNul()
{
    const std::string nul(1, '\0');
    const std::string identifier = "<key>CFBundleIdentifier</key><string>com.example.hostile</string>";
    return {
        {"XML string", xmlDictionary(identifier + "<key>CFBundleName</key><string>Hostile" + nul + "Name</string>")},
        {"XML key", xmlDictionary(identifier + "<key>CFBundle" + nul + "Name</key><string>Hostile</string>")},
        {"binary key", binaryDictionary({{binaryASCII("CFBundleIdentifier"), binaryASCII("com.example.hostile")},
                                         {binaryUTF16(std::string("A") + nul + "B"), binaryASCII("Hostile")}})},
    };
}

} // namespace tessra::test
