#pragma once

#include "Platform/ToolPaths.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// Tool runs and folder sizes of the multi-app service. Stateless; any thread; blocks.
struct MultiAppShell final {
    MultiAppShell() = delete;

    /// What a finished tool run left. `stdout` and `stderr` are macros of the C library,
    /// hence the longer names.
    struct Output {
        std::int32_t status = 0;
        std::string standardOutput;
        std::string standardError;
        /// The run was stopped at its time-out; `status` is then never 0.
        bool timedOut = false;

        /// Standard output, a line feed, standard error; a part that is not valid UTF-8
        /// counts as empty.
        [[nodiscard]] std::string text() const;
    };

    /// Runs `executable` (a system path, mapped through `paths`) with `arguments`,
    /// stopping it at `timeout`. Nothing when the mapped path is not an executable
    /// regular file or the tool cannot be started.
    [[nodiscard]] static std::optional<Output> run(const std::string& executable, const std::vector<std::string>& arguments,
                                                   std::chrono::seconds timeout, const ToolPaths& paths = ToolPaths());

    /// The sizes of the regular files below `folder`, hidden entries skipped (and not
    /// entered), links not followed; an unreadable size counts 0, an unwalkable folder
    /// gives 0.
    [[nodiscard]] static std::int64_t directorySize(const std::filesystem::path& folder) noexcept;
};

} // namespace tessra
