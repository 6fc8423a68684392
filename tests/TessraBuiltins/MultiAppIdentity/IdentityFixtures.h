#pragma once

// Fixtures of the identity engine and applet tests: a tools folder with some stand-ins
// replaced, and a snapshot of a folder to show what a call left alone.

#include "Platform/ToolPaths.h"
#include "tests/TessraBuiltins/MultiAppIdentity/BundleFixtures.h"

#include <filesystem>
#include <map>
#include <string>

namespace tessra::test {

/// `folder` holding every built stand-in, with those named in `replaced` swapped for
/// shell scripts of the given bodies; nothing at all for a body of "" (a missing tool).
inline ToolPaths toolsWith(const std::filesystem::path& folder, const std::map<std::string, std::string>& replaced)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(ToolPaths::standardToolsFolder())) {
        const std::string name = entry.path().filename().string();
        if (!replaced.contains(name))
            fs::create_symlink(entry.path(), folder / name);
    }
    for (const auto& [name, body] : replaced) {
        if (!body.empty())
            makeScript(folder, name, body);
    }
    return ToolPaths(folder);
}

/// Every file's bytes and every link's target below `folder`, links not followed.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (auto walk = fs::recursive_directory_iterator(folder); walk != fs::recursive_directory_iterator(); ++walk) {
        const std::string relative = walk->path().lexically_relative(folder).string();
        if (walk->is_symlink())
            entries[relative] = "-> " + fs::read_symlink(walk->path()).string();
        else if (walk->is_regular_file())
            entries[relative] = readFile(walk->path());
        else
            entries[relative] = "/";
    }
    return entries;
}

} // namespace tessra::test
