#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace tessra {

/// A process of the user that runs the executable of an application bundle.
struct RunningApplication final {
    pid_t processIdentifier = 0;
    /// The ".app" folder whose "Contents/MacOS/" holds the running executable.
    std::filesystem::path bundle;
    /// "CFBundleIdentifier" of that bundle; empty when it has none.
    std::string bundleIdentifier;
    /// When the process started; nothing when the system did not tell.
    std::optional<std::chrono::system_clock::time_point> launchDate;
};

} // namespace tessra
