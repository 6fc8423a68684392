#pragma once

#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/Qt/LauncherSettings.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraLauncher/Model/ApplicationDiscovery.h"
#include "TessraLauncher/Model/LauncherCategory.h"
#include "TessraLauncher/Model/LauncherGroup.h"
#include "TessraLauncher/Model/LauncherGroupsFile.h"
#include "TessraLauncher/Model/LauncherItem.h"

#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class MultiAppService;

/// The launcher program's one state object: the launchable items (the applications found
/// on disk and the multi-app instances), the custom groups, the selected filter and
/// query, the icon size and the grouping mode; it rebuilds the item list in the
/// background when asked.
///
/// Main thread only. Every property has its own change signal, emitted only when the value
/// really changes; `itemsChanged` follows every assignment of the list. Only discovery and
/// the instance list run off the main thread, one reload at a time.
class LauncherModel final : public QObject {
    Q_OBJECT

public:
    using Item = LauncherItem;
    using Group = LauncherGroup;
    using Category = LauncherCategory;
    using GroupingMode = LauncherSettings::GroupingMode;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// What a reload finds: the bundles on disk, this machine's desktop entries and the
    /// recorded instances.
    struct Findings final {
        std::vector<DiscoveredApplication> applications;
        std::vector<DesktopEntry> desktopEntries;
        std::vector<MultiAppInstance> instances;
    };

    /// The model over `service`, with the icon size, the grouping mode and the groups read;
    /// it starts no reload. `discovery` finds the applications (tests root its system
    /// folders in a folder of their own).
    explicit LauncherModel(std::shared_ptr<MultiAppService> service, ApplicationDiscovery discovery = {},
                           QObject* parent = nullptr);
    ~LauncherModel() override;

    [[nodiscard]] MultiAppService& service() const noexcept { return *m_service; }
    /// `launcher-groups.json` in the service's storage folder.
    [[nodiscard]] const std::filesystem::path& groupsURL() const noexcept { return m_groupsFile.path(); }

    // State
    /// Points, always within 56…120.
    [[nodiscard]] double iconSize() const noexcept { return m_iconSize; }
    /// Every item in display order.
    [[nodiscard]] const std::vector<Item>& items() const noexcept { return m_items; }
    /// The custom groups in creation order.
    [[nodiscard]] const std::vector<Group>& groups() const noexcept { return m_groups; }
    [[nodiscard]] bool isLoading() const noexcept { return m_isLoading; }
    /// When the last reload's result was applied.
    [[nodiscard]] const std::optional<std::chrono::system_clock::time_point>& lastReloadDate() const noexcept
    {
        return m_lastReloadDate;
    }
    /// "all", "instances", "system", "playcover", "category:<id>" or "group:<UUID>".
    [[nodiscard]] const std::string& selectedFilter() const noexcept { return m_selectedFilter; }
    void setSelectedFilter(std::string filter);
    /// The search text as typed.
    [[nodiscard]] const std::string& query() const noexcept { return m_query; }
    void setQuery(std::string query);
    /// Cleared when a reload starts and before an item is opened from the grid.
    [[nodiscard]] const std::optional<std::string>& errorMessage() const noexcept { return m_errorMessage; }
    void setErrorMessage(std::optional<std::string> message);
    /// An instance is being created; the duplicate sheet sets it, the creation clears it.
    [[nodiscard]] bool isCreatingInstance() const noexcept { return m_isCreatingInstance; }
    void setCreatingInstance(bool creating);
    [[nodiscard]] GroupingMode groupingMode() const noexcept { return m_groupingMode; }

    // Derived, computed at each call
    /// The items the selected filter and the query select, in the order of `items`.
    /// O(items); lower-cases only the query.
    [[nodiscard]] std::vector<Item> filteredItems() const;
    /// The same items, not copied: pointers into `items`, valid until it next changes.
    [[nodiscard]] std::vector<const Item*> filteredItemPointers() const;
    /// The text after "category:" when the selected filter starts with it.
    [[nodiscard]] std::optional<std::string> selectedCategoryID() const;
    /// The group the selected filter names, when it names one that exists.
    [[nodiscard]] std::optional<Group> selectedGroup() const;
    /// The category chips over all items, the selected category kept with count 0.
    [[nodiscard]] std::vector<Category> categories() const;
    /// The chip title of a category identifier.
    [[nodiscard]] static std::string categoryTitle(std::string_view categoryID);

    // Operations
    /// Rebuilds the item list: the service's scan folders are read here, discovery, the
    /// desktop entries and the instance list on the pool, the result is applied here.
    /// Ignored while a reload runs (the running one still applies).
    void reload();
    /// Reloads when the list is empty, was never loaded, or was loaded `maxAge` or longer ago.
    void refreshIfStale(std::chrono::seconds maxAge);
    /// Builds `items` from a reload's findings: instances, then applications once per id,
    /// in the launcher's order; sets `lastReloadDate` and clears `isLoading`.
    void apply(const Findings& findings);
    /// Clamps `size` to 56…120 and, when that differs from `iconSize`, takes and stores it.
    void setIconSize(double size);
    /// Takes the icon size in the launcher settings file, which another program may have
    /// changed, without writing it back.
    void readStoredIconSize();
    /// The grouping mode in the launcher settings file.
    [[nodiscard]] static GroupingMode storedGroupingMode();
    /// Switches the mode; a filter of the other mode ("category:" for custom, "group:" for
    /// category) falls back to "all".
    void applyGroupingMode(GroupingMode mode);

    // Custom groups; every change is written to the groups file at once.
    /// A group of the trimmed name, selected at once; a blank name makes none.
    void createGroup(std::string_view name);
    /// Removes the group with that id (the selection falls back to "all" when it was shown);
    /// writes the file also when there was none.
    void deleteGroup(const Group& group);
    /// Adds the item's id to the group with that id; writes only when that changed something.
    void addItem(const Item& item, const Group& group);
    /// Removes every occurrence of the item's id from the group with that id and writes.
    void removeItem(const Item& item, const Group& group);

    /// For tests: the time `lastReloadDate` and `refreshIfStale` use.
    void setClock(Clock clock);

signals:
    void iconSizeChanged();
    void itemsChanged();
    void groupsChanged();
    void isLoadingChanged();
    void lastReloadDateChanged();
    void selectedFilterChanged();
    void queryChanged();
    void errorMessageChanged();
    void isCreatingInstanceChanged();
    void groupingModeChanged();

private:
    void setIsLoading(bool loading);
    void setItems(std::vector<Item> items);
    void setGroups(std::vector<Group> groups);
    void writeGroups();

    const std::shared_ptr<MultiAppService> m_service;
    const ApplicationDiscovery m_discovery;
    LauncherGroupsFile m_groupsFile;
    Clock m_clock = [] { return std::chrono::system_clock::now(); };

    double m_iconSize = LauncherSettings::kDefaultIconSize;
    std::vector<Item> m_items;
    std::vector<Group> m_groups;
    bool m_isLoading = false;
    std::optional<std::chrono::system_clock::time_point> m_lastReloadDate;
    std::string m_selectedFilter = "all";
    std::string m_query;
    std::optional<std::string> m_errorMessage;
    bool m_isCreatingInstance = false;
    GroupingMode m_groupingMode = GroupingMode::custom;
};

} // namespace tessra
