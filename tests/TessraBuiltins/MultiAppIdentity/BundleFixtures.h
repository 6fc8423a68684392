#pragma once

// Application bundles for the scanner and analyzer tests, made in a test's own folder.

#include "tests/Support/TemporaryDirectory.h"

#include <filesystem>
#include <map>
#include <string>

namespace tessra::test {

/// An XML property list of string values, plus raw XML for other values.
inline std::string plistText(const std::map<std::string, std::string>& strings, const std::string& extra = {})
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : strings)
        text += "<key>" + key + "</key><string>" + value + "</string>\n";
    return text + extra + "</dict></plist>\n";
}

/// The start of a 64-bit little-endian ELF file for `machine` (62 x86_64, 183 arm64).
inline std::string elfHeader(unsigned machine)
{
    std::string bytes(64, '\0');
    bytes.replace(0, 4, "\x7f" "ELF");
    bytes[4] = 2;
    bytes[5] = 1;
    bytes[6] = 1;
    bytes[18] = static_cast<char>(machine & 0xff);
    bytes[19] = static_cast<char>(machine >> 8);
    return bytes;
}

/// `folder/<fileName>` with an Info.plist of `info` and, when `info` names one, an
/// x86_64 executable in Contents/MacOS.
inline std::filesystem::path makeApplication(const std::filesystem::path& folder, const std::string& fileName,
                                             const std::map<std::string, std::string>& info)
{
    const auto bundle = folder / fileName;
    writeFile(bundle / "Contents/Info.plist", plistText(info));
    if (const auto executable = info.find("CFBundleExecutable"); executable != info.end()) {
        writeFile(bundle / "Contents/MacOS" / executable->second, elfHeader(62));
        std::filesystem::permissions(bundle / "Contents/MacOS" / executable->second, std::filesystem::perms(0755));
    }
    return bundle;
}

/// A script tool at `folder/<name>`, mode 0755.
inline std::filesystem::path makeScript(const std::filesystem::path& folder, const std::string& name,
                                        const std::string& body)
{
    const auto path = folder / name;
    writeFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms(0755));
    return path;
}

} // namespace tessra::test
