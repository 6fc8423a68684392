#pragma once

#include "TessraBuiltins/SecurityFix/RepairPrompt.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tessra {

/// Opening an application, first offering to repair it when the system would block
/// it: when it is quarantined, or its seal no longer matches its contents. (A seal
/// from a team no anchor vouches for is no damage: its contents decide.)
struct SecurityFixLaunch final {
    SecurityFixLaunch() = delete;

    /// A message to show, or none when there is nothing to report.
    using Completion = std::function<void(std::optional<std::string>)>;
    /// Asks the user and answers once: true repairs, false declines. Called on the main thread.
    using Confirmer = std::function<void(const RepairPrompt&, std::function<void(bool)>)>;

    /// Returns at once. The bundle is checked on the worker pool (a link resolved first,
    /// so the folder it leads to is what is checked, repaired and opened); a repair is offered
    /// through the confirmer on the main thread. Declining ends the operation and never
    /// calls `completion`; a failed repair gives its message. Otherwise the application
    /// is opened ("open -a"), and `completion` runs on the main thread with none, or
    /// with the tool's message ("无法打开 <displayName>" when it gave none).
    static void open(const std::filesystem::path& bundle, const std::string& displayName, Completion completion = {});

    /// Installs the confirmer (the programs' dialog); without one every repair is declined.
    static void setConfirmer(Confirmer confirmer);
};

} // namespace tessra
