#pragma once

#include "TessraCore/Host/PluginInstallation.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class PluginPaths;

/// Every plug-in the host knows, one `PluginInstallation` per plug-in id, kept in
/// `Config/installed-plugins.json`.
///
/// The file is read once, at creation. Any thread may call; one lock guards the
/// records and every write of the file, which is written with the lock held after
/// each change. Results are copies. A change that announces itself posts
/// `didChangeNotification` (object: this registry) on the default notification
/// centre from the main thread, after the file was written and the lock released,
/// so observers may call back in.
class PluginRegistry final {
public:
    static constexpr std::string_view didChangeNotification = "TessraPluginRegistryDidChange";

    /// Creates the data root's base folders (a failure is ignored) and loads the file.
    /// A file that cannot be read or decoded is moved aside, beside it, to
    /// "installed-plugins.corrupt-<seconds since 1970>.json" (never over an existing
    /// file: then it stays where it is) and the registry starts empty. A record filed
    /// under a key other than its manifest's id is damage too: the file is copied to
    /// that name first, then such records are left out and named in the system log,
    /// and the others load.
    explicit PluginRegistry(const PluginPaths& paths);

    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    /// `<root>/Config/installed-plugins.json`.
    [[nodiscard]] const std::filesystem::path& fileURL() const noexcept { return m_fileURL; }

    [[nodiscard]] std::optional<PluginInstallation> plugin(std::string_view id) const;

    /// Every record, by localised display name in the natural order of the first
    /// preferred language, then by the names' code points, then by id. The names are
    /// looked up with the lock held (the localisation store's lock nests inside).
    [[nodiscard]] std::vector<PluginInstallation> all() const;

    [[nodiscard]] std::size_t installedCount() const;
    [[nodiscard]] bool isInstalled(std::string_view id) const;

    /// Runs `change` on a copy of the record of `id` with the lock held (it must not
    /// call the registry), stamps `updatedAt` with the current time, stores and saves
    /// it, then posts when `notify` is set. An unknown id does nothing. If `change`
    /// throws, nothing changes and the error is passed on.
    void mutate(std::string_view id, bool notify, const std::function<void(PluginInstallation&)>& change);

    /// Stores the record under its manifest's id, replacing any record of that id,
    /// saves, and posts when `notify` is set. A record equal to the stored one is not
    /// written again while the file holds what memory holds.
    void upsert(const PluginInstallation& installation, bool notify);

    /// Removes the record of `id` if there is one, saves, and always posts.
    void remove(std::string_view id);

    /// Removes the record of `id` for good: when the file cannot be written the record
    /// stays, nothing is posted and the write error is thrown. Posts after a save.
    void removeDurably(std::string_view id);

    /// Replaces every record by `installations` keyed by manifest id, saves and
    /// posts. Callers pass each id once; of repeats the last one stays.
    void replaceAll(const std::vector<PluginInstallation>& installations);

private:
    /// Runs in the constructor, before any other thread can see the registry.
    void load();
    /// Called with the lock held; a failure goes to the system log only.
    void save() const noexcept;
    /// Called with the lock held; throws the encoding or write error.
    void write() const;
    void postDidChange() const;

    const std::filesystem::path m_fileURL;
    mutable std::mutex m_lock;
    /// Plug-in id → record; the key is always the record's manifest id. Guarded by `m_lock`.
    std::map<std::string, PluginInstallation, std::less<>> m_plugins;
    /// Whether the file is known to hold `m_plugins`: read cleanly or last written
    /// without error. Guarded by `m_lock`.
    mutable bool m_fileCurrent = false;
};

} // namespace tessra
