#pragma once

#include "TessraBuiltins/AppManager/ManagedApplication.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The application manager's work on this machine's desktop entries, the applications of
/// kind `desktopEntry` (see `AppManagerService`, which hands them here).
namespace tessra::DesktopEntryApplications {

/// The entries as applications, as `AppManagerService::desktopEntryApplications` says, in
/// the index's order. Slow.
[[nodiscard]] std::vector<ManagedApplication> scan(bool includeSystemApplications);

/// The Installed-Size of the program's package as the last scan found it, else the size
/// of the program file; 0 when neither is known.
[[nodiscard]] std::int64_t size(const ManagedApplication& application);

/// The leftover folders that exist, as `AppManagerService::dataDirectories` says.
[[nodiscard]] std::vector<std::filesystem::path> dataDirectories(const ManagedApplication& application);

/// Moves the user's own entry file to the Trash; throws `AppManagerError` for any other.
void trash(const ManagedApplication& application);

/// Starts the entry on the worker pool; `completion` gets GIO's message or none, on the
/// main thread.
void open(const ManagedApplication& application, std::function<void(std::optional<std::string>)> completion);

} // namespace tessra::DesktopEntryApplications
