#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppBackupRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstanceUpdatePolicy.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppRestoreResult.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateRecord.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppRestoreJournal.h"
#include "TessraCore/Foundation/ISO8601.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

class MultiAppService;

/// Backups of instances into `Backups/<instance UUID>/<yyyyMMdd-HHmmss>/` with a
/// manifest, their listing, restore after a safety backup, rollback of a clone to an
/// older version folder, and the update policy. Synchronous; copies may run tools for
/// up to 20 s per folder. Restore, rollback and a backup of an instance by its id hold
/// the instance's lock for their run.
class MultiAppBackups final {
public:
    /// The clock, the name suffixes and the file operations, replaceable for tests.
    struct Options {
        std::function<TimePoint()> now;
        /// Four upper-case hexadecimal digits for a backup folder whose stamp is taken.
        std::function<std::string()> drawSuffix;
        /// Copies a folder to a destination that does not exist yet.
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)> copy;
        /// Moves an entry to a name that must be free; never replaces anything.
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)> move;

        /// The system clock, random suffixes, the service's copy and no-replace renames
        /// (a copy where the rename would cross file systems).
        [[nodiscard]] static Options standard(const MultiAppService& service);
    };

    explicit MultiAppBackups(MultiAppService& service);
    MultiAppBackups(MultiAppService& service, Options options);

    /// Copies `Versions`, `Metadata`, `Config` (and `Data` with `includeData`) of the
    /// instance directory into a hidden `.<name>.partial` folder below `destination`
    /// (default the data directory's `Backups`), writes `manifest.json`, renames the folder
    /// to its name and only then records it. Throws `MultiAppError` (backupFailed for file
    /// errors); a failure leaves no folder.
    MultiAppBackupRecord backup(const MultiAppInstance& instance, const std::optional<std::filesystem::path>& destination,
                                bool includeData);
    /// Looks the instance up, then `backup`.
    MultiAppBackupRecord backupInstance(const Uuid& instanceID, const std::optional<std::filesystem::path>& destination,
                                        bool includeData);
    /// Newest first; only that instance's when an id is given.
    [[nodiscard]] static std::vector<MultiAppBackupRecord> backups(const MultiAppService& service,
                                                                  const std::optional<Uuid>& instanceID);
    /// Puts the backup's folders back after a safety backup (with the data, when there is
    /// any). A journal in the work folder names every hidden name a replaced entry waits
    /// under until the record is saved; a failure, or the repair after a crash, puts them
    /// all back. Throws `MultiAppError`.
    MultiAppRestoreResult restoreBackup(const Uuid& backupID, bool restoreData, bool dryRun);
    /// Points a clone's `Current` at the newest complete version folder it does not name now.
    /// Throws `MultiAppError`, or the file error of the switch or the record's save.
    MultiAppUpdateRecord rollbackInstance(const Uuid& instanceID);
    /// Without an id: the default policy and every instance's; with one: that instance's.
    /// Throws the store's write error.
    void setUpdatePolicy(MultiAppInstanceUpdatePolicy policy, const std::optional<Uuid>& instanceID);

    /// Undoes an unsaved restore from its journal: each moved-in entry goes, each aside
    /// goes back, `Current` names what it named before, the work folder goes. Never throws.
    static void undoRestore(const MultiAppRestoreJournal& journal) noexcept;
    /// Finishes a saved restore: the asides go, then the work folder with the journal.
    void finishRestore(const MultiAppRestoreJournal& journal) const noexcept;

private:
    struct BackupFolder {
        std::filesystem::path folder;
        std::filesystem::path partial;
    };
    /// Picks a free name and makes its hidden `.<name>.partial` folder exclusively.
    [[nodiscard]] BackupFolder makeBackupFolder(const std::filesystem::path& parent, TimePoint time) const;
    /// Switches `Current` after a restore when the version it names is not the backup's,
    /// or is gone; true when it switched.
    bool repairCurrent(const MultiAppInstance& instance, const MultiAppBackupRecord& record) const;

    MultiAppService& m_service;
    Options m_options;
};

} // namespace tessra
