#pragma once

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppLaunchResult.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppStatusSnapshot.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppStopResult.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppProcessManager.h"
#include "TessraCore/Foundation/Uuid.h"

#include <string>
#include <vector>

namespace tessra {

class MultiAppService;

/// The service's operations on running instances: launch, stop, the running state, the
/// status counts and the Launchpad applets that start an instance. Works through the
/// service it is given, which must outlive it. Blocks (a launch up to 25 s, a stop up to 5 s).
class MultiAppInstanceProcesses final {
public:
    explicit MultiAppInstanceProcesses(MultiAppService& service);

    /// Throws `MultiAppError`: notFound for an unknown instance or a missing bundle,
    /// incompatible for a legacy clone, operationFailed when nothing could be started.
    MultiAppLaunchResult launch(const Uuid& id, const std::vector<std::string>& arguments, bool dryRun);
    /// Throws the look-up's `MultiAppError`.
    MultiAppStopResult stop(const Uuid& id);
    [[nodiscard]] bool isRunning(const MultiAppInstance& instance) const;
    [[nodiscard]] MultiAppStatusSnapshot status() const;

    /// Throws the look-up's `MultiAppError` and the applet builder's.
    FileUrl addToLaunchpad(const Uuid& id);
    /// Needs no record, so it also serves an instance being removed. Throws a deletion's
    /// `std::filesystem::filesystem_error`.
    void removeFromLaunchpad(const Uuid& id);

    [[nodiscard]] const MultiAppProcessManager& processManager() const noexcept { return m_processes; }

private:
    MultiAppService& m_service;
    MultiAppProcessManager m_processes;
};

} // namespace tessra
