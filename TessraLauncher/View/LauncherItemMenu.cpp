/*
 * Builds the context menu of one launcher tile from the state of the model and the removal at that
 * moment. make adds the entries in order and asks LauncherRemovalOffers which removals fit the
 * item; addGroupEntries appends the grouping part. Each entry goes through addEntry, which gives
 * it an object name and ties its action to the menu. The actions hold copies of the item and group
 * but plain pointers to the view and model, so both must outlive the menu.
 */
#include "TessraLauncher/View/LauncherItemMenu.h"

#include "Platform/Workspace.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Duplicate/LauncherDuplicate.h"
#include "TessraLauncher/Grid/LauncherLaunch.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/Removal/LauncherRemoval.h"
#include "TessraLauncher/Removal/LauncherRemovalOffers.h"
#include "TessraLauncher/View/LauncherView.h"

#include <QMenu>

#include <algorithm>
#include <functional>

namespace tessra {
namespace {

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

QString formatted(const char* key, const std::string& argument)
{
    // The ampersands are doubled after the argument is inserted, since a group's name may hold
    // one: "R&D" becomes "R&&D" and shows as typed.
    return LauncherItemMenu::plainMenuText(
        QString::fromStdString(PluginText::format(key, LauncherPlugin::pluginID, {argument})));
}

QAction* addEntry(QMenu& menu, const QString& name, const QString& title, std::function<void()> action)
{
    QAction* entry = menu.addAction(title);
    entry->setObjectName(name);
    // With the menu as context, the connection ends with it, and so does the stored action with
    // its copies.
    QObject::connect(entry, &QAction::triggered, &menu, std::move(action));
    return entry;
}

QAction* addEntry(QMenu& menu, const char* key, std::function<void()> action)
{
    return addEntry(menu, QString::fromLatin1(key), text(key), std::move(action));
}

void addRemovalEntry(QMenu& menu, LauncherView& view, const LauncherItem& item, const char* key,
                     PendingRemoval::Kind kind)
{
    // The item is copied because the menu is used after make has returned, when the caller's
    // reference may be gone.
    QAction* entry = addEntry(menu, key, [view = &view, item, kind] { view->removal().request(kind, item); });
    // Read once while building: a menu already open does not follow a removal that starts or ends
    // later.
    entry->setEnabled(!view.removal().isRemoving());
}

void addGroupEntries(QMenu& menu, LauncherModel& model, const LauncherItem& item)
{
    // Groups are edited by hand in the custom mode alone, so a menu in another mode ends with the
    // removals.
    if (model.groupingMode() != LauncherModel::GroupingMode::custom)
        return;
    if (const auto selected = model.selectedGroup()) {
        menu.addSeparator();
        // Membership decides between the two entries, so the selected group offers either removal
        // or adding, not both.
        const bool member = std::ranges::find(selected->itemIDs, item.id) != selected->itemIDs.end();
        if (member)
            addEntry(menu, "menu.removeFromGroup", formatted("menu.removeFromGroup", selected->name),
                     [model = &model, item, group = *selected] { model->removeItem(item, group); });
        else
            addEntry(menu, "menu.addToGroup", formatted("menu.addToGroup", selected->name),
                     [model = &model, item, group = *selected] { model->addItem(item, group); });
    }
    // Without this an empty submenu would appear as long as no group exists.
    if (model.groups().empty())
        return;
    QMenu* join = menu.addMenu(text("menu.joinGroup"));
    join->setObjectName(QStringLiteral("menu.joinGroup"));
    // The parent menu holds the submenu's action, not the submenu itself, so the action needs the
    // name as well to be found among the entries.
    join->menuAction()->setObjectName(QStringLiteral("menu.joinGroup"));
    // The object name carries the group's id and the title its name, so two groups of the same
    // name can still be told apart.
    for (const LauncherModel::Group& group : model.groups())
        addEntry(*join, QStringLiteral("menu.joinGroup:") + QString::fromStdString(group.id.text()),
                 LauncherItemMenu::plainMenuText(QString::fromStdString(group.name)),
                 [model = &model, item, group] { model->addItem(item, group); });
}

} // namespace

QString LauncherItemMenu::plainMenuText(const QString& text)
{
    QString plain = text;
    return plain.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QMenu* LauncherItemMenu::make(LauncherView& view, const LauncherItem& item, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("launcher.itemMenu"));
    LauncherModel& model = view.model();
    // An item has one kind, so uninstalling and deleting an instance do not appear together;
    // cleaning data is left to canCleanData for either kind.
    const bool application = item.kind == LauncherItem::Kind::application;
    const bool instance = item.kind == LauncherItem::Kind::instance;
    addEntry(*menu, "menu.open", [view = &view, item] { LauncherLaunch::launch(*view, item); });
    // The launcher stays open: the file manager comes up beside it.
    addEntry(*menu, "menu.reveal", [path = item.appURL] { Workspace::reveal(path); });
    // Multi-app copies bundles only: a desktop entry has nothing to copy.
    if (application && !item.isSystem && item.applicationKind == ManagedApplication::Kind::bundle)
        addEntry(*menu, "menu.createInstance", [view = &view, item] { view->duplicate().begin(item); });
    menu->addSeparator();
    if (LauncherRemovalOffers::canCleanData(model, item))
        addRemovalEntry(*menu, view, item, "menu.cleanData", PendingRemoval::Kind::cleanData);
    if (application && LauncherRemovalOffers::canUninstall(item))
        addRemovalEntry(*menu, view, item, "menu.uninstall", PendingRemoval::Kind::uninstall);
    if (instance)
        addRemovalEntry(*menu, view, item, "menu.deleteInstance", PendingRemoval::Kind::deleteInstance);
    addGroupEntries(*menu, model, item);
    return menu;
}

} // namespace tessra
