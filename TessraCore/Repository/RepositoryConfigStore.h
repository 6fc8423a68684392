#pragma once

#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Repository/RepositoryConfig.h"
#include "TessraCore/Repository/RepositoryConfigurationFile.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace tessra {

/// The user's list of repositories, kept in `Config/repositories.json`.
///
/// The file is read at creation, and again by `reloadIfChanged` once it changed
/// on disk (an edit by hand); otherwise the record in memory is the truth and the
/// whole file is written again after every change. No operation throws: a failed
/// write leaves the file as it was and the change in memory.
/// Any thread may call; each change holds the lock from reading the list to
/// writing the file, so concurrent changes never lose one another.
class RepositoryConfigStore final {
public:
    /// Creates the data root's base folders (a failure is ignored) and reads
    /// `paths.repositoriesFile()`, or, when it is missing or does not decode, starts from
    /// schema version 1 with `defaults` and writes that at once. A damaged file
    /// is first moved aside to "repositories.corrupt-<seconds since 1970>.json"
    /// beside it, never over an earlier copy. Defaults are never merged into a
    /// file that reads.
    RepositoryConfigStore(const PluginPaths& paths, std::vector<RepositoryConfig> defaults);

    RepositoryConfigStore(const RepositoryConfigStore&) = delete;
    RepositoryConfigStore& operator=(const RepositoryConfigStore&) = delete;

    /// `<root>/Config/repositories.json`.
    [[nodiscard]] const std::filesystem::path& fileURL() const noexcept { return m_fileURL; }

    /// A copy of the whole list, in file order.
    [[nodiscard]] std::vector<RepositoryConfig> repositories() const;
    /// The entries whose `enabled` is true, in file order.
    [[nodiscard]] std::vector<RepositoryConfig> enabledRepositories() const;
    /// The first entry with exactly this id.
    [[nodiscard]] std::optional<RepositoryConfig> repository(std::string_view id) const;

    /// Replaces the first entry with the same id where it stands, else appends; then writes the file,
    /// unless the entry was there as it stands and the file is known to hold the list.
    void add(const RepositoryConfig& repository);
    /// Removes every entry with this id; writes the file even when none was removed.
    void remove(std::string_view id);
    /// Replaces the whole list, keeping the schema version; then writes the file.
    void save(std::vector<RepositoryConfig> repositories);

    enum class Reload {
        unchanged,  ///< the file is as last read or written, or it is missing
        reloaded,   ///< the file changed and its list is now the one in memory
        undecodable ///< the file changed but does not decode: the list in memory stays
    };
    /// Reads the file again when its size or modification time differ from when it was
    /// last read or written.
    Reload reloadIfChanged();

private:
    /// The file's size and modification time; nothing when it cannot be read.
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    [[nodiscard]] std::optional<Stamp> stamp() const noexcept;

    /// Called with the lock held.
    void writeFile() const noexcept;

    const std::filesystem::path m_fileURL;
    mutable std::mutex m_lock;
    RepositoryConfigurationFile m_file;
    /// Whether the file is known to hold `m_file`: read, or last written without error. Guarded by `m_lock`.
    mutable bool m_fileCurrent = false;
    /// The file's stamp when it was last read or written. Guarded by `m_lock`.
    mutable std::optional<Stamp> m_stamp;
};

} // namespace tessra
