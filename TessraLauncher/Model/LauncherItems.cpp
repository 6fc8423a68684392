/*
 * Turns three kinds of findings into one flat item type and joins them into a sorted list. Each
 * maker sets the id, name and detail first and calls prepareForSearch last, because that derives
 * the search text from them. The id prefixes keep applications and instances apart, while bundles
 * and desktop entries share one prefix and are checked for duplicates together.
 */
#include "TessraLauncher/Model/LauncherItems.h"

#include "Platform/Desktop/DesktopCategories.h"
#include "Platform/Desktop/DesktopEntry.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Model/LauncherItemOrder.h"

#include <unordered_set>

namespace tessra {

LauncherItem LauncherItems::application(const DiscoveredApplication& application)
{
    // Discovery puts the canonical path in place of a missing identifier; the key falls
    // back to the found path only should that ever be empty.
    const std::string key = application.bundleIdentifier.empty() ? application.path.string() : application.bundleIdentifier;
    LauncherItem item;
    item.id = "app:" + key;
    item.name = application.name;
    item.detail = key;
    item.kind = LauncherItem::Kind::application;
    item.appURL = application.path;
    item.iconSource = application.path.string();
    // The declared identifier is used here, not `key`, so a path standing in for a missing
    // identifier does not reach actions that need a real one.
    item.bundleIdentifier = application.declaredBundleIdentifier;
    item.isSystem = application.isSystem;
    item.isPlayCover = application.isPlayCover;
    item.categoryID = application.categoryID;
    prepareForSearch(item);
    return item;
}

LauncherItem LauncherItems::desktopEntry(const DesktopEntry& entry)
{
    LauncherItem item;
    item.id = "app:" + entry.id;
    // An entry without a name is shown under its identifier, so the name that is sorted and
    // searched is not left blank by a missing one.
    item.name = entry.name.empty() ? entry.identifier() : entry.name;
    item.detail = entry.id;
    item.kind = LauncherItem::Kind::application;
    item.applicationKind = ManagedApplication::Kind::desktopEntry;
    item.appURL = entry.file;
    item.iconSource = entry.icon;
    item.bundleIdentifier = entry.identifier();
    item.isSystem = !entry.isUserEntry; // as the application manager sees it
    item.categoryID = DesktopCategories::applicationCategoryType(entry.categories);
    // Lower-cased here because prepareForSearch covers only the name and the detail.
    for (const auto& keyword : entry.keywords)
        item.lowercasedKeywords.push_back(lowercased(keyword));
    prepareForSearch(item);
    return item;
}

LauncherItem LauncherItems::instance(const MultiAppInstance& instance)
{
    LauncherItem item;
    item.id = "instance:" + instance.id.text();
    item.name = instance.name;
    item.detail = PluginText::format("instance.detail", LauncherPlugin::pluginID,
                                     {textForWindow(std::string(localizedName(instance.engine))),
                                      instance.originalBundleIdentifier});
    item.kind = LauncherItem::Kind::instance;
    item.appURL = instance.applicationPath.path;
    item.instanceID = instance.id;
    // A custom icon that cannot be read gives way to the application's when it is drawn.
    item.iconSource = (instance.customIconPath ? instance.customIconPath->path : instance.applicationPath.path).string();
    prepareForSearch(item);
    return item;
}

std::vector<LauncherItem> LauncherItems::build(const std::vector<DiscoveredApplication>& applications,
                                               const std::vector<DesktopEntry>& desktopEntries,
                                               const std::vector<MultiAppInstance>& instances,
                                               const LauncherItemOrder& order)
{
    std::vector<LauncherItem> items;
    // An upper bound: duplicates dropped below leave some of it unused.
    items.reserve(instances.size() + applications.size() + desktopEntries.size());
    // Instances skip the duplicate check; their "instance:" ids cannot equal an "app:" id.
    for (const auto& instance : instances)
        items.push_back(LauncherItems::instance(instance));
    std::unordered_set<std::string> ids;
    const auto addOnce = [&](LauncherItem item) {
        // insert reports false for an id already seen. With two copies of a bundle that both give
        // "app:org.example.mail", the first is kept and the second dropped.
        if (ids.insert(item.id).second)
            items.push_back(std::move(item));
    };
    // Bundles go before desktop entries, so a bundle would win if both ever gave the same id.
    for (const auto& application : applications)
        addOnce(LauncherItems::application(application));
    for (const auto& entry : desktopEntries)
        addOnce(LauncherItems::desktopEntry(entry));
    order.sort(items);
    return items;
}

// These are copies, so a name or detail changed afterwards needs another call, or search would
// still match the old text.
void LauncherItems::prepareForSearch(LauncherItem& item)
{
    item.lowercasedName = lowercased(item.name);
    item.lowercasedDetail = lowercased(item.detail);
}

} // namespace tessra
