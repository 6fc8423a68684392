#pragma once

#include "TessraBuiltins/SystemInfo/DisplaySource.h"
#include "TessraCore/Foundation/ISO8601.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace tessra {

/// Where `SystemInfoCollector` reads from: the real machine by default; tests point
/// `root` at a folder shaped like /proc, /sys and /etc.
struct SystemInfoSources final {
    /// Folder that holds `proc/`, `sys/` and `etc/`.
    std::filesystem::path root = "/";
    /// The screens' facts; null leaves every display field absent.
    std::shared_ptr<const DisplaySource> display;
    /// The time now, for a boot date the kernel does not give.
    std::function<TimePoint()> clock = [] { return std::chrono::system_clock::now(); };
};

} // namespace tessra
