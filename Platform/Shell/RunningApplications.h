#pragma once

#include "Platform/Shell/RunningApplication.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tessra {

/// The applications the user runs, read afresh from /proc at each call: processes of
/// our own user whose executable lies in a bundle. Any thread.
namespace RunningApplications {

/// Every such process, by increasing process id.
[[nodiscard]] std::vector<RunningApplication> list();

/// Those whose bundle has `bundleIdentifier`, by increasing process id.
[[nodiscard]] std::vector<RunningApplication> withBundleIdentifier(std::string_view bundleIdentifier);

/// When process `pid` started: its start time in clock ticks after boot (/proc/<pid>/stat)
/// added to the boot instant (the real-time clock less the time since boot). Nothing when
/// the process is gone or the file cannot be read.
[[nodiscard]] std::optional<std::chrono::system_clock::time_point> launchDate(pid_t pid);

} // namespace RunningApplications
} // namespace tessra
