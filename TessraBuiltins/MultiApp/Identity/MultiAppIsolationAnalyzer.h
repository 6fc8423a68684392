#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationReport.h"

namespace tessra {

/// Which of an application's resources its instances share: user data, preferences,
/// caches and sandbox container, and for a preview also its app groups and keychain
/// groups. Looks at the user's folders to tell whether each place exists.
struct MultiAppIsolationAnalyzer final {
    MultiAppIsolationAnalyzer() = delete;

    /// The report of an instance the recommended engine of `compatibility` would make.
    [[nodiscard]] static MultiAppIsolationReport preview(const MultiAppApplication& application,
                                                         const MultiAppCompatibilityReport& compatibility) noexcept;

    /// The report of an existing instance.
    [[nodiscard]] static MultiAppIsolationReport report(const MultiAppInstance& instance) noexcept;
};

} // namespace tessra
