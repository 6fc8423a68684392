#pragma once

#include "Platform/Desktop/DesktopEntry.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraLauncher/Model/DiscoveredApplication.h"
#include "TessraLauncher/Model/LauncherItem.h"

#include <string>
#include <vector>

namespace tessra {

class LauncherItemOrder;

/// The launcher's item list from a reload's findings: the instances in the service's
/// order, then the bundles and this machine's desktop entries once per id (the first
/// found wins), in the launcher's order. Decodes no icon. Plain C++, any thread.
struct LauncherItems final {
    LauncherItems() = delete;

    /// The item of an application found on disk.
    [[nodiscard]] static LauncherItem application(const DiscoveredApplication& application);
    /// The item of one of this machine's desktop entries: "app:" + its desktop-file ID (with
    /// ".desktop", so it never equals a bundle's), its Keywords searched with the name.
    [[nodiscard]] static LauncherItem desktopEntry(const DesktopEntry& entry);
    /// The item of an instance, its detail naming its engine and original application.
    [[nodiscard]] static LauncherItem instance(const MultiAppInstance& instance);
    /// Every item, sorted by `order`.
    [[nodiscard]] static std::vector<LauncherItem> build(const std::vector<DiscoveredApplication>& applications,
                                                         const std::vector<DesktopEntry>& desktopEntries,
                                                         const std::vector<MultiAppInstance>& instances,
                                                         const LauncherItemOrder& order);
    /// Fills the lower-cased name and detail that search reads.
    static void prepareForSearch(LauncherItem& item);
};

} // namespace tessra
