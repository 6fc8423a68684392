#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// The plan of one restore, written as `journal.json` in its work folder
/// `Staging/restore-<UUID>` before anything of the instance moves. Whether the restore
/// was saved is read from the record: it carries `updatedAt` exactly when the restore's
/// save happened. An unsaved one is undone from the journal, a saved one finished.
struct MultiAppRestoreJournal final {
    /// One entry of the instance directory and the hidden name its old content waits
    /// under; nothing when the entry did not exist before the restore.
    struct Replacement {
        std::string entry;
        std::optional<std::filesystem::path> aside;
    };

    Uuid instanceID;
    std::filesystem::path instanceDirectory;
    /// The work folder the journal lies in (not stored).
    std::filesystem::path staging;
    std::optional<std::filesystem::path> previousCurrent;
    std::vector<Replacement> replacements;
    /// What the record's save writes, and nothing else does.
    MultiAppDate updatedAt;

    /// The restore work folders in `Staging`.
    [[nodiscard]] static std::vector<std::filesystem::path> workFolders(const std::filesystem::path& storageDirectory) noexcept;
    /// The journal of a work folder; nothing when there is none or it does not read.
    [[nodiscard]] static std::optional<MultiAppRestoreJournal> read(const std::filesystem::path& staging) noexcept;

    /// The replacing write into `staging`; throws `std::filesystem::filesystem_error`.
    void write() const;
};

} // namespace tessra
