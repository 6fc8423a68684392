#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppBackupRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateDetection.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlan.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlanItem.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateRecord.h"
#include "TessraCore/Foundation/Uuid.h"

#include <functional>
#include <string_view>
#include <vector>

namespace tessra {

class MultiAppService;

/// Brings clone instances up to their source applications: detection of changed sources,
/// update plans, updates through a staged, re-signed copy and a `Current` switch, and
/// rebundling a clone from the copy it runs. Updates and rebundles of one instance
/// exclude each other (and every other change of its copy) through the staging lock.
class MultiAppUpdater final {
public:
    /// What it asks of the process and backup parts of the service.
    struct Hooks {
        /// Whether any process of the instance runs.
        std::function<bool(const MultiAppInstance&)> isRunning;
        /// A backup into the default folder without the Data folder; throws on failure.
        std::function<MultiAppBackupRecord(const MultiAppInstance&)> backup;
    };

    MultiAppUpdater(MultiAppService& service, Hooks hooks);

    /// Sets every instance's `updateState` and reports each changed source once. The
    /// inspections run first; the states are then set by id on the records as they stand
    /// in one change of `instances.json`, which is never replaced when it does not read.
    /// Never throws.
    [[nodiscard]] std::vector<MultiAppUpdateDetection> checkUpdates() noexcept;
    /// Throws `MultiAppError` notFound with the target when it names no application.
    [[nodiscard]] MultiAppUpdatePlan updatePlan(std::string_view target);
    [[nodiscard]] MultiAppUpdatePlanItem updatePlanItem(const MultiAppInstance& instance,
                                                        const MultiAppApplication& source) const;

    /// Throws `MultiAppError`; a failure after the work began is recorded and leaves the
    /// instance on its previous version.
    MultiAppUpdateRecord applyUpdate(const Uuid& instanceID, bool dryRun, std::string_view source);
    /// Throws `MultiAppError`; returns the record as written.
    MultiAppInstance rebundleInstance(const Uuid& id);

private:
    [[nodiscard]] bool isRunning(const MultiAppInstance& instance) const;

    MultiAppService& m_service;
    Hooks m_hooks;
};

} // namespace tessra
