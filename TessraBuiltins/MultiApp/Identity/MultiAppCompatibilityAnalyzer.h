#pragma once

#include "Platform/System/OperatingSystemVersion.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"

namespace tessra {

/// Grades how well an application suits the multi-app engines, from its record, the
/// running system's version and one test that its executable exists. Reads no property
/// list and runs no tool: cheap enough for every library row on the main thread.
struct MultiAppCompatibilityAnalyzer final {
    MultiAppCompatibilityAnalyzer() = delete;

    [[nodiscard]] static MultiAppCompatibilityReport analyze(const MultiAppApplication& application) noexcept;
    /// The same against a given system version; for tests.
    [[nodiscard]] static MultiAppCompatibilityReport analyze(const MultiAppApplication& application,
                                                             const OperatingSystemVersion& system) noexcept;
};

} // namespace tessra
