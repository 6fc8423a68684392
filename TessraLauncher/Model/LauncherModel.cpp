/*
 * Holds the launcher's state and announces changes through signals. A reload gathers its findings
 * on a worker, then apply builds the items from them on the model's side; the loading flag spans
 * both, so two reloads never overlap. Most setters compare first and stay silent when nothing
 * changed. Group edits work on a copy of the list, put it in place through setGroups and then
 * write the file. The visible items are not stored but worked out on request from items, filter,
 * query and groups.
 */
#include "TessraLauncher/Model/LauncherModel.h"

#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/PreferredLanguages.h"
#include "Platform/Qt/RunAsync.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/HostLanguage.h"
#include "TessraCore/Foundation/NaturalOrder.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraLauncher/Model/LauncherCategories.h"
#include "TessraLauncher/Model/LauncherFilter.h"
#include "TessraLauncher/Model/LauncherItemOrder.h"
#include "TessraLauncher/Model/LauncherItems.h"

#include <algorithm>
#include <utility>

namespace tessra {
namespace {

namespace fs = std::filesystem;

// A failure partway through also drops the folders gathered so far; the result is the full list or
// none.
std::vector<fs::path> scanFolders(const MultiAppService& service)
{
    try {
        std::vector<fs::path> folders;
        for (const auto& url : service.scanDirectories())
            folders.push_back(url.path);
        return folders;
    } catch (const std::exception&) {
        return {}; // an unreadable configuration: the system folders still count
    }
}

// Caught here so that a failing store does not cost the reload the applications and desktop
// entries found in the same run.
std::vector<MultiAppInstance> readInstances(const MultiAppService& service)
{
    try {
        return service.instances();
    } catch (const std::exception&) {
        return {}; // an unreadable instance store gives no instances
    }
}

} // namespace

// The initialisers build on each other: the groups file needs m_service, as the parameter has been
// moved from, and m_groups needs the groups file. Members are initialised in the order they are
// declared, so the declarations must keep that order. The service must not be null. No reload
// starts here, so the item list stays empty until one is asked for.
LauncherModel::LauncherModel(std::shared_ptr<MultiAppService> service, ApplicationDiscovery discovery, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_discovery(std::move(discovery))
    , m_groupsFile(m_service->storageDirectory() / LauncherGroupsFile::kFileName)
    , m_iconSize(LauncherSettings::storedIconSize())
    , m_groups(m_groupsFile.read())
    , m_selectedFilter(LauncherFilter::kAll)
    , m_groupingMode(storedGroupingMode())
{
}

LauncherModel::~LauncherModel() = default;

void LauncherModel::setSelectedFilter(std::string filter)
{
    if (filter == m_selectedFilter)
        return;
    m_selectedFilter = std::move(filter);
    emit selectedFilterChanged();
}

void LauncherModel::setQuery(std::string query)
{
    if (query == m_query)
        return;
    m_query = std::move(query);
    emit queryChanged();
}

void LauncherModel::setErrorMessage(std::optional<std::string> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void LauncherModel::setCreatingInstance(bool creating)
{
    if (creating == m_isCreatingInstance)
        return;
    m_isCreatingInstance = creating;
    emit isCreatingInstanceChanged();
}

void LauncherModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

// Emits even when the new list equals the old one, unlike the other setters.
void LauncherModel::setItems(std::vector<Item> items)
{
    m_items = std::move(items);
    emit itemsChanged();
}

void LauncherModel::setGroups(std::vector<Group> groups)
{
    if (groups == m_groups)
        return;
    m_groups = std::move(groups);
    emit groupsChanged();
}

std::vector<LauncherModel::Item> LauncherModel::filteredItems() const
{
    return LauncherFilter::filteredItems(m_items, m_selectedFilter, m_query, m_groups);
}

// Use the pointers only until the next setItems, which replaces the list they were chosen from.
std::vector<const LauncherModel::Item*> LauncherModel::filteredItemPointers() const
{
    return LauncherFilter::selectedItems(m_items, m_selectedFilter, m_query, m_groups);
}

std::optional<std::string> LauncherModel::selectedCategoryID() const
{
    return LauncherFilter::selectedCategoryID(m_selectedFilter);
}

std::optional<LauncherModel::Group> LauncherModel::selectedGroup() const
{
    return LauncherFilter::selectedGroup(m_selectedFilter, m_groups);
}

std::vector<LauncherModel::Category> LauncherModel::categories() const
{
    const auto order = NaturalOrder::forPreferredLanguages(PreferredLanguages::current());
    return LauncherCategories::categories(m_items, selectedCategoryID(), order);
}

std::string LauncherModel::categoryTitle(std::string_view categoryID)
{
    return LauncherCategories::title(categoryID);
}

void LauncherModel::reload()
{
    // A call during a running reload does nothing and is not queued.
    if (m_isLoading)
        return;
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    auto folders = scanFolders(*m_service);
    // The work owns a share of the service and copies of the rest, so it never reads the model
    // from the worker. The model is touched only in the second function, for which it is the
    // context.
    runAsync(
        this,
        [service = m_service, discovery = m_discovery, folders = std::move(folders)] {
            const auto languages = PreferredLanguages::current(); // once per run
            return Findings{discovery.discoverApplications(folders, languages),
                            DesktopEntryIndex::entries(HostLanguage::forLanguages(languages)), readInstances(*service)};
        },
        [this](AsyncResult<Findings> result) {
            // Only running out of memory gives no value; the reload still ends.
            apply(result.hasValue() ? result.value() : Findings{});
        });
}

void LauncherModel::refreshIfStale(std::chrono::seconds maxAge)
{
    // All three conditions must hold to skip the reload. With a maxAge of 60 seconds, items 59
    // seconds old are kept and items exactly 60 seconds old are reloaded; an empty list is
    // reloaded however recent it is.
    if (!m_items.empty() && m_lastReloadDate && m_clock() - *m_lastReloadDate < maxAge)
        return;
    reload();
}

void LauncherModel::apply(const Findings& findings)
{
    const LauncherItemOrder order(PreferredLanguages::current());
    // The items go in before the date and the loading flag change, so whoever reacts to the end of
    // loading already finds the new list. Empty findings clear it.
    setItems(LauncherItems::build(findings.applications, findings.desktopEntries, findings.instances, order));
    if (const auto now = m_clock(); now != m_lastReloadDate) {
        m_lastReloadDate = now;
        emit lastReloadDateChanged();
    }
    setIsLoading(false);
}

void LauncherModel::setIconSize(double size)
{
    // Clamped before the comparison, so a size beyond the limit changes and stores nothing once
    // the limit is reached.
    const double clamped = LauncherSettings::clampedIconSize(size);
    if (clamped == m_iconSize)
        return;
    m_iconSize = clamped;
    emit iconSizeChanged();
    LauncherSettings::setIconSize(clamped);
}

// Takes over a size that is already in the settings, so unlike setIconSize it does not store it
// again.
void LauncherModel::readStoredIconSize()
{
    const double stored = LauncherSettings::storedIconSize();
    if (stored == m_iconSize)
        return;
    m_iconSize = stored;
    emit iconSizeChanged();
}

LauncherModel::GroupingMode LauncherModel::storedGroupingMode()
{
    return LauncherSettings::storedGroupingMode();
}

void LauncherModel::applyGroupingMode(GroupingMode mode)
{
    if (mode == m_groupingMode)
        return;
    m_groupingMode = mode;
    emit groupingModeChanged();
    // A filter belonging to the mode being left is reset: switching to custom drops a category
    // filter, and switching away drops a group filter. Any other filter stays selected.
    const std::string_view otherModePrefix =
        mode == GroupingMode::custom ? LauncherFilter::kCategoryPrefix : LauncherFilter::kGroupPrefix;
    if (m_selectedFilter.starts_with(otherModePrefix))
        setSelectedFilter(std::string(LauncherFilter::kAll));
}

void LauncherModel::createGroup(std::string_view name)
{
    const std::string_view trimmed = trimmedWhitespace(name);
    if (trimmed.empty())
        return;
    // The random id tells groups apart, so two groups may have the same name.
    const Group group{Uuid::random(), std::string(trimmed), {}};
    auto groups = m_groups;
    groups.push_back(group);
    // The group must be in the list before its filter is selected, or a listener to the filter
    // change would look it up in vain.
    setGroups(std::move(groups));
    setSelectedFilter(LauncherFilter::group(group.id));
    writeGroups();
}

void LauncherModel::deleteGroup(const Group& group)
{
    auto groups = m_groups;
    // Matched by id alone, so a caller's outdated copy still deletes the right group. An unknown
    // id changes nothing and emits nothing, though the file is still written.
    std::erase_if(groups, [&group](const Group& candidate) { return candidate.id == group.id; });
    setGroups(std::move(groups));
    if (m_selectedFilter == LauncherFilter::group(group.id))
        setSelectedFilter(std::string(LauncherFilter::kAll));
    writeGroups();
}

void LauncherModel::addItem(const Item& item, const Group& group)
{
    const auto found = std::ranges::find(m_groups, group.id, &Group::id);
    // The model's own list is checked, not the caller's copy, which may be outdated. An unknown
    // group or an item already in it ends here without a write.
    if (found == m_groups.end() || std::ranges::find(found->itemIDs, item.id) != found->itemIDs.end())
        return;
    auto groups = m_groups;
    // `found` points into m_groups, so its position is used to reach the same group in the copy.
    groups[static_cast<std::size_t>(found - m_groups.begin())].itemIDs.push_back(item.id);
    setGroups(std::move(groups));
    writeGroups();
}

void LauncherModel::removeItem(const Item& item, const Group& group)
{
    const auto found = std::ranges::find(m_groups, group.id, &Group::id);
    if (found == m_groups.end())
        return;
    auto groups = m_groups;
    // Removes every entry equal to the id. If there is none, the list compares equal and setGroups
    // emits nothing.
    std::erase(groups[static_cast<std::size_t>(found - m_groups.begin())].itemIDs, item.id);
    setGroups(std::move(groups));
    writeGroups();
}

// The same clock stamps a reload in apply and measures its age in refreshIfStale, so a change
// between the two compares times from different clocks.
void LauncherModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

// Stores m_groups as it stands, so it must be called after setGroups.
void LauncherModel::writeGroups()
{
    // A failed write keeps the change in memory; the next successful one stores it.
    m_groupsFile.write(m_groups);
}

} // namespace tessra
