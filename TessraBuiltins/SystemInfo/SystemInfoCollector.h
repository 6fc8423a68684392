#pragma once

#include "TessraBuiltins/SystemInfo/SystemInfoSnapshot.h"
#include "TessraBuiltins/SystemInfo/SystemInfoSources.h"

namespace tessra {

/// Collects a `SystemInfoSnapshot` from the kernel's files and a few system calls:
/// no tool runs and nothing goes to the network, so the page may collect on the
/// main thread. A file that is missing, empty or garbled leaves its fields at their
/// fallback ("未知", 0 or absent).
struct SystemInfoCollector final {
    SystemInfoCollector() = delete;

    /// This machine now, with the installed display source; synchronous, caller's thread.
    [[nodiscard]] static SystemInfoSnapshot collect() noexcept;
    /// The same from `sources`.
    [[nodiscard]] static SystemInfoSnapshot collect(const SystemInfoSources& sources) noexcept;
};

} // namespace tessra
