#pragma once

#include "TessraBuiltins/AppManager/ManagedApplication.h"
#include "TessraBuiltins/RemovalCount.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// The application manager's work on installed applications: finding them, their
/// sizes, their leftover data, moving them to the Trash and opening them. Applications
/// are bundles and, on this machine, its desktop entries (`ManagedApplication::Kind`).
/// Every call blocks its caller; callers keep the slow ones (marked) off the main thread.
struct AppManagerService final {
    AppManagerService() = delete;

    /// The folders a scan reads, in order: "/Applications", "~/Applications", and with
    /// the flag the system's two application folders.
    [[nodiscard]] static std::vector<std::filesystem::path> applicationFolders(bool includeSystemApplications);

    /// Every application bundle in `applicationFolders`, then this machine's desktop entries
    /// (`desktopEntryApplications`). Slow.
    [[nodiscard]] static std::vector<ManagedApplication> scan(bool includeSystemApplications) noexcept;

    /// The desktop entries of `DesktopEntryIndex` in the program's language, ordered by
    /// name in the user's natural order, then by path; those outside the user's own
    /// applications folder (`isSystem`) only with the flag. The version and size come
    /// from the Debian package holding an entry's program (one query for all entries).
    /// Slow.
    [[nodiscard]] static std::vector<ManagedApplication> desktopEntryApplications(bool includeSystemApplications) noexcept;

    /// Every application bundle in `folders`, read in that order: a folder that is itself
    /// a bundle gives itself; below others bundles are found breadth-first down to three
    /// folders deep, hidden entries skipped, bundles not entered, links to folders followed,
    /// unreadable folders skipped. One entry per bundle identifier (per bundle without
    /// one), the first found winning; ordered by name in the user's natural order, then
    /// by path. Slow.
    [[nodiscard]] static std::vector<ManagedApplication> scan(const std::vector<std::filesystem::path>& folders) noexcept;

    /// The bundle's size on disk in bytes, as `du -sk` counts it; the sum of its regular
    /// files when the tool gives no number. An entry's: the Installed-Size of its program's
    /// package as the last scan found it, else the size of its program file. Slow.
    [[nodiscard]] static std::int64_t size(const ManagedApplication& application) noexcept;

    /// The application's leftover data that exists, in this order: its Application
    /// Support folders by identifier and by name, its caches, its preferences file, its
    /// saved state, containers, group containers and HTTP storage. None without a bundle
    /// identifier. A location whose name (the identifier's or the application's) is not
    /// one safe path component is left out, and none is ever the data root, the Trash, a
    /// folder holding or inside them, or a folder the desktop keeps in the data folder
    /// (applications, icons, …).
    /// An entry's: the folders named by its ID or by its program's file name (each at
    /// least three characters) directly in the user's preferences, data and caches
    /// folders, and a Flatpak entry's `~/.var/app/<id>`; never a folder desktops share
    /// (autostart, applications, icons, …), one holding the data root, or a link that
    /// leads out of its folder.
    [[nodiscard]] static std::vector<std::filesystem::path> dataDirectories(const ManagedApplication& application) noexcept;

    /// Moves each location of `dataDirectories` to the Trash, going on after a failure;
    /// counts locations.
    static RemovalCount cleanData(const ManagedApplication& application) noexcept;

    /// Moves the bundle to the Trash. Throws `std::filesystem::filesystem_error`. Of a
    /// desktop entry only the user's own entry file moves, alone; for any other entry it
    /// throws `AppManagerError` (installedByPackageManager) and moves nothing.
    static void trash(const ManagedApplication& application);

    /// Opens the application, first offering to repair one the system would block
    /// (`SecurityFixLaunch::open`); an entry starts through `DesktopEntryLauncher`.
    /// Returns at once; `completion` runs on the main thread with a message to show, or
    /// none, and never after a declined repair.
    static void open(const ManagedApplication& application,
                     std::function<void(std::optional<std::string>)> completion = {});

    /// Shows the bundle (the entry file) in a file-manager window.
    static void reveal(const ManagedApplication& application) noexcept;
};

} // namespace tessra
