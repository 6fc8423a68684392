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
/// sizes, their leftover data, moving them to the Trash and opening them. Every call
/// blocks its caller; callers keep the slow ones (marked) off the main thread.
struct AppManagerService final {
    AppManagerService() = delete;

    /// The folders a scan reads, in order: "/Applications", "~/Applications", and with
    /// the flag the system's two application folders.
    [[nodiscard]] static std::vector<std::filesystem::path> applicationFolders(bool includeSystemApplications);

    /// Every application bundle in `applicationFolders`. Slow.
    [[nodiscard]] static std::vector<ManagedApplication> scan(bool includeSystemApplications) noexcept;

    /// Every application bundle in `folders`, read in that order: a folder that is itself
    /// a bundle gives itself; below others bundles are found breadth-first down to three
    /// folders deep, hidden entries skipped, bundles not entered, links to folders followed,
    /// unreadable folders skipped. One entry per bundle identifier (per bundle without
    /// one), the first found winning; ordered by name in the user's natural order, then
    /// by path. Slow.
    [[nodiscard]] static std::vector<ManagedApplication> scan(const std::vector<std::filesystem::path>& folders) noexcept;

    /// The bundle's size on disk in bytes, as `du -sk` counts it; the sum of its regular
    /// files when the tool gives no number. Slow.
    [[nodiscard]] static std::int64_t size(const ManagedApplication& application) noexcept;

    /// The application's leftover data that exists, in this order: its Application
    /// Support folders by identifier and by name, its caches, its preferences file, its
    /// saved state, containers, group containers and HTTP storage. None without a bundle
    /// identifier. A name or identifier that is not one safe path component gives no
    /// location, and none is ever the data root, the Trash, a folder holding or inside
    /// them, or a folder the desktop keeps in the data folder (applications, icons, …).
    [[nodiscard]] static std::vector<std::filesystem::path> dataDirectories(const ManagedApplication& application) noexcept;

    /// Moves each location of `dataDirectories` to the Trash, going on after a failure;
    /// counts locations.
    static RemovalCount cleanData(const ManagedApplication& application) noexcept;

    /// Moves the bundle to the Trash. Throws `std::filesystem::filesystem_error`.
    static void trash(const ManagedApplication& application);

    /// Opens the application, first offering to repair one the system would block
    /// (`SecurityFixLaunch::open`). Returns at once; `completion` runs on the main
    /// thread with a message to show, or none, and never after a declined repair.
    static void open(const ManagedApplication& application,
                     std::function<void(std::optional<std::string>)> completion = {});

    /// Shows the bundle in a file-manager window.
    static void reveal(const ManagedApplication& application) noexcept;
};

} // namespace tessra
