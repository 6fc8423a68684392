#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tessra {

class MultiAppService;

/// Puts the multi-app data directory right after a program was cut off in the middle of
/// an operation: finishes or undoes the removal and restore journals, points `Current`
/// back at the version the record names, marks update states that nothing carries on
/// any more as failed, and removes what no operation owns any longer: hidden backup
/// folders, staging copies, asides, half-made instance folders and the store's temporary
/// files. Each instance is handled only under its lock, taken without waiting, so an
/// operation that runs elsewhere is left alone; every removal is logged.
class MultiAppRepair final {
public:
    explicit MultiAppRepair(MultiAppService& service);

    /// Runs the repair of `storageDirectory` on the worker pool, once per program; later
    /// calls do nothing. Never on the calling thread.
    static void startOnce(const std::filesystem::path& storageDirectory);

    /// The whole directory, now. Never throws.
    void run() noexcept;
    /// One instance whose lock the caller holds. True when it finished the instance's
    /// removal, so the instance is gone. Never throws.
    bool repairLocked(const Uuid& id) noexcept;

private:
    bool finishRemoval(const Uuid& id);
    void settleRestores(const Uuid& id);
    void agreeCurrent(const MultiAppInstance& instance);
    void resetStuckState(const MultiAppInstance& instance);
    void putBackOrRemoveAsides(const MultiAppInstance& instance);

    void repairJournals();
    void repairRecords();
    void sweepStaging();
    void sweepInstanceFolders();
    void sweepPartialBackups();
    void sweepTemporaryFiles();

    /// Removes `path` of the instance `id` when its lock is free and, asked again under
    /// the lock, `stillLeftOver` holds; false when the lock is taken.
    bool removeUnlocked(const Uuid& id, const std::filesystem::path& path, const std::string& reason,
                        const std::function<bool()>& stillLeftOver = {});
    /// Removes `path` and logs it with `reason`.
    void removeLogged(const std::filesystem::path& path, const std::string& reason);

    MultiAppService& m_service;
};

} // namespace tessra
