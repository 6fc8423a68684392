#pragma once

// A tools folder of a test's own: links to the build's stand-ins beside scripts that
// take the place of others.

#include "Platform/ToolRunner.h"
#include "tests/Support/TemporaryDirectory.h"

#include <filesystem>
#include <string>

namespace tessra::test {

struct StandInTools {
    TemporaryDirectory folder;
    std::filesystem::path path;

    explicit StandInTools(const std::string& name = "tools")
        : path(folder / name)
    {
        std::filesystem::create_directories(path);
    }

    /// Links `tool` (its file name) to the build's stand-in.
    void link(const std::string& tool) const
    {
        std::filesystem::create_symlink(ToolPaths::standardToolsFolder() / tool, path / tool);
    }

    /// Writes an executable script named `tool`.
    void script(const std::string& tool, const std::string& body) const
    {
        writeFile(path / tool, "#!/bin/sh\n" + body);
        std::filesystem::permissions(path / tool, std::filesystem::perms(0755));
    }

    [[nodiscard]] ToolRunner runner() const { return ToolRunner(ToolPaths(path)); }
};

/// Runs the test in `folder` and goes back on destruction.
struct ScopedWorkingDirectory {
    std::filesystem::path previous = std::filesystem::current_path();

    explicit ScopedWorkingDirectory(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~ScopedWorkingDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;
};

} // namespace tessra::test
