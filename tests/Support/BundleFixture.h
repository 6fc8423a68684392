#pragma once

// Application bundles made by tests: an Info.plist with the given keys and an executable.

#include "tests/Support/TemporaryDirectory.h"

#include <filesystem>
#include <map>
#include <string>

namespace tessra::test {

/// Writes `bundle/Contents/Info.plist` holding `keys` as text values.
inline void writeInfoPlist(const std::filesystem::path& bundle, const std::map<std::string, std::string>& keys)
{
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : keys)
        plist += "<key>" + key + "</key><string>" + value + "</string>";
    plist += "</dict></plist>\n";
    writeFile(bundle / "Contents/Info.plist", plist);
}

/// Writes an executable file (a script or a copy of a program) at `path`.
inline void writeExecutable(const std::filesystem::path& path, const std::string& bytes)
{
    writeFile(path, bytes);
    std::filesystem::permissions(path, std::filesystem::perms(0755));
}

/// Copies the program `source` to `path`, executable.
inline void copyExecutable(const std::filesystem::path& source, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path, std::filesystem::perms(0755));
}

} // namespace tessra::test
