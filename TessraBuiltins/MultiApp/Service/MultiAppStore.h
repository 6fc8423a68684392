#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppBackupRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppConfig.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateRecord.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

/// The files of the multi-app data directory: the configuration, the last scan, the
/// instance records, the task, update and backup histories and the operations log. It
/// keeps nothing in memory: every call reads its file afresh, and every change writes the
/// whole file again through the replacing write.
///
/// Both programs (and every command) keep stores of their own on one directory. Within a
/// store its mutex orders every file access; across stores and programs an advisory lock
/// on `.store.lock` in the directory is held, after the mutex, for each read-modify-write
/// of one file and each log append, so no change overwrites another. It is never held
/// across a tool run or a change of another file.
///
/// A missing, unreadable or undecodable file reads as empty (the configuration as its
/// defaults). Before a write replaces a file that exists but does not read, the file is
/// renamed aside as "<stem>.corrupt-<seconds since 1970>[-N].json"; reading moves nothing.
class MultiAppStore final {
public:
    struct Applications {
        std::vector<MultiAppApplication> applications;
        std::optional<MultiAppDate> scannedAt;
    };

    /// What a change does with a file that exists but does not read.
    enum class UnreadableFile {
        setAside, ///< renamed aside as above; the change starts from no records
        leave,    ///< left as it is; the change is not made
    };

    static constexpr int kTaskLimit = 200;
    static constexpr int kUpdateLimit = 500;

    /// Creates `root` (standardised) when missing, ignoring any error.
    explicit MultiAppStore(const std::filesystem::path& root);

    [[nodiscard]] const std::filesystem::path& root() const noexcept { return m_root; }

    /// Creates `Instances`, `Backups` and `Staging`, in that order. Throws the first
    /// `std::filesystem::filesystem_error`.
    void ensureDirectories() const;

    /// The stored configuration, or the defaults (1, [], confirm-before-update, 2, true).
    [[nodiscard]] MultiAppConfig loadConfig() const;
    /// Throws `std::filesystem::filesystem_error` or `JSONError`; the old file then stays.
    void saveConfig(const MultiAppConfig& config);
    /// Reads, changes and writes the configuration under the locks; returns what it wrote.
    MultiAppConfig updateConfig(const std::function<void(MultiAppConfig&)>& change);

    [[nodiscard]] Applications loadApplications() const;
    /// Writes the list as given, stamped with the current time.
    void saveApplications(const std::vector<MultiAppApplication>& applications);

    [[nodiscard]] std::vector<MultiAppInstance> loadInstances() const;
    [[nodiscard]] std::optional<MultiAppInstance> instance(const Uuid& id) const;
    void saveInstances(const std::vector<MultiAppInstance>& instances);
    /// Replaces the record of the same id where it stands, else appends it.
    void upsertInstance(const MultiAppInstance& instance);
    /// Writes the file without the record, also when there was none.
    void removeInstance(const Uuid& id);
    /// Changes the records as they now stand on disk, in one read-modify-write under the
    /// locks, so a record another store adds meanwhile is not lost. A missing file reads as
    /// no records and is written; a file that does not read is handled as `unreadable`
    /// says. False when it was left as it is.
    bool updateInstances(const std::function<void(std::vector<MultiAppInstance>&)>& edit,
                         UnreadableFile unreadable = UnreadableFile::setAside);

    /// Changes the one record of `id` as it stands on disk, in one read-modify-write;
    /// false when there is no such record or the file does not read (it is then left).
    bool updateInstance(const Uuid& id, const std::function<void(MultiAppInstance&)>& edit);

    /// Removes the leftover temporary files (".<name>.<UUID>.tmp") of the store's own six
    /// files, holding `.store.lock` so no write of another store is cut off. Returns what
    /// it removed. Never throws.
    std::vector<std::filesystem::path> removeLeftoverTemporaryFiles() noexcept;

    [[nodiscard]] std::vector<MultiAppTaskRecord> loadTasks() const;
    /// Replaces the task of the same id where it stands, else appends it; keeps the last 200.
    void upsertTask(const MultiAppTaskRecord& task);

    [[nodiscard]] std::vector<MultiAppUpdateRecord> loadUpdates() const;
    /// Appends, even a record whose id is there already; keeps the last 500.
    void appendUpdate(const MultiAppUpdateRecord& update);

    [[nodiscard]] std::vector<MultiAppBackupRecord> loadBackups() const;
    void appendBackup(const MultiAppBackupRecord& backup);

    /// Appends "[<time>] <message>\n" to `operations.log`; a failure is dropped.
    void appendLog(std::string_view message) noexcept;

private:
    /// The read-modify-write of one list file under both locks; false when an unreadable
    /// file was left as it is.
    template <class Record>
    bool change(std::string_view file, std::string_view key, const std::function<void(std::vector<Record>&)>& edit,
                UnreadableFile unreadable = UnreadableFile::setAside);

    std::filesystem::path m_root;
    mutable std::mutex m_mutex;
};

} // namespace tessra
