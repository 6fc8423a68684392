#pragma once

#include <filesystem>
#include <optional>

namespace tessra {

class LauncherModel;
struct LauncherItem;

/// Which removals an item may have. The toolbox's own bundles (the launcher's bundle, the
/// Tessra.app around it, and any bundle that carries one of their identifiers) are never
/// uninstalled or cleaned; cleaning needs an identifier of the item's own, since the
/// leftover data is found by it. Main thread.
class LauncherRemovalOffers final {
public:
    LauncherRemovalOffers() = delete;

    /// One of the toolbox's own bundles, by canonical path or by identifier.
    [[nodiscard]] static bool isToolboxBundle(const LauncherItem& item);
    /// The same with `ownBundle` as the running program's bundle (none outside one).
    [[nodiscard]] static bool isToolboxBundle(const LauncherItem& item, const std::optional<std::filesystem::path>& ownBundle);
    /// An application that is not a system application nor one of the toolbox's own.
    [[nodiscard]] static bool canUninstall(const LauncherItem& item);
    /// An application of its own identifier that may be uninstalled, or an instance whose
    /// copy carries an identifier other than its original's (any other instance shares the
    /// original's data). Reads the instance's record from the model's service.
    [[nodiscard]] static bool canCleanData(const LauncherModel& model, const LauncherItem& item);
};

} // namespace tessra
