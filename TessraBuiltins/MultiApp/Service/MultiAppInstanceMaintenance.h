#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationComparison.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateRecord.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppRemovalJournal.h"
#include "TessraCore/Foundation/Uuid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class MultiAppService;

/// Renaming and removing instances, comparing their isolation, and the task and update
/// histories in their display orders. Synchronous, on the caller's thread.
class MultiAppInstanceMaintenance final {
public:
    explicit MultiAppInstanceMaintenance(MultiAppService& service);

    /// The records of the application (by id or bundle identifier), in instance order.
    [[nodiscard]] static std::vector<MultiAppInstance> instances(const MultiAppService& service,
                                                                 const MultiAppApplication& application);
    /// Trims the name; throws `MultiAppError` (invalidArguments, notFound) or the store's error.
    MultiAppInstance renameInstance(const Uuid& id, std::string_view newName);
    /// Refuses a running instance; optionally backs it up first; then, under the instance's
    /// lock, writes a removal journal, removes the record, and only then its files (all but
    /// its data with `keepData`), its applet and the journal; the lock file goes last. Only
    /// the instance's own folder and its own container folder are ever deleted.
    void removeInstance(const Uuid& id, bool backupFirst, bool keepData);
    /// Carries out a journal's removal from wherever it stopped: the record (when it is
    /// still there), the files, the applet, the log line and task, then the journal. The
    /// caller holds the instance's lock. Throws the store's error when the record stays.
    void finishRemoval(const MultiAppRemovalJournal& journal);
    [[nodiscard]] static MultiAppIsolationComparison compareIsolation(const MultiAppService& service, const Uuid& firstID,
                                                                      const Uuid& secondID);
    /// Newest first; equal times keep the file's order.
    [[nodiscard]] static std::vector<MultiAppTaskRecord> tasks(const MultiAppService& service);
    /// Newest completion (or start) first; of equal times the later in the file first.
    [[nodiscard]] static std::vector<MultiAppUpdateRecord> updateHistory(const MultiAppService& service,
                                                                         const std::optional<Uuid>& instanceID);

private:
    void removeFiles(const MultiAppInstance& instance, bool keepData);

    MultiAppService& m_service;
};

} // namespace tessra
