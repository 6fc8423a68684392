/*
 * Checks which entries the launcher's item menu offers for each kind of item and what those
 * entries do when chosen. The fixture writes bundles to disk, stores two instance records in the
 * service and hands both lists to the model through `apply()`, so no test has to wait for a scan.
 * Most tests build the menu directly with `LauncherItemMenu::make` and compare the object names of
 * its actions; two open it with a secondary click on a tile, which needs the launcher shown and
 * settled first. Mode, filter and groups live in the model and carry over from step to step, so
 * the order within a test matters.
 */
#include "tests/TessraLauncher/Removal/LauncherViewFixture.h"

#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "TessraLauncher/Removal/LauncherRemoval.h"
#include "TessraLauncher/View/LauncherItemMenu.h"

#include "tests/Support/RecordingWorkspace.h"

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::string>;

/// Fixture bundles of every kind the menu tells apart, and two instances of Probe in the
/// service's store: one sharing Probe's identifier (as isolated ones do), one with its own.
class LauncherItemMenuTest : public LauncherViewTest {
protected:
    LauncherItemMenuTest()
    {
        DiscoveredApplication system = bundle("Clock", uniqueBundleIdentifier("cn.tessra.test.clock"));
        // `bundle()` takes no argument for this flag, so it is set on the returned value before
        // that is copied into `applications`.
        system.isSystem = true;
        // Probe stays first: `instance()` copies its path from `applications[0]`, and the reveal
        // test expects that same path. Anonymous has no identifier, so its id is its path.
        applications = {bundle("Probe", probeIdentifier), system, bundle("Anonymous", ""),
                        bundle("Tessra", std::string(TessraBuildInfo::bundleIdentifier)),
                        bundle("TessraLauncher", std::string(TessraIdentity::launcherBundleIdentifier))};
        // Made after the list is filled, since `instance()` reads `applications[0]`.
        shared = instance("Probe 1", probeIdentifier);
        own = instance("Probe 2", probeIdentifier + ".copy");
        model().apply({applications, {}, {shared, own}});
    }

    MultiAppInstance instance(const std::string& name, const std::string& identifier)
    {
        // Builds a record by hand and stores it. Nothing is copied here: the application path is
        // Probe's own bundle, and the data and configuration folders are only named.
        MultiAppInstance record;
        record.id = Uuid::random();
        record.name = name;
        record.originalBundleIdentifier = probeIdentifier;
        // This identifier decides what the menu offers. When it equals the original's, the data
        // cannot be told from Probe's and "menu.cleanData" is absent; with ".copy" added the entry
        // is there.
        record.instanceBundleIdentifier = identifier;
        record.applicationPath = FileUrl{applications[0].path.string(), true};
        record.sourceApplicationPath = record.applicationPath;
        // The random id keeps the folders of the two records apart.
        const fs::path folder = folders.folder / "instances" / record.id.text();
        record.instanceDirectory = FileUrl{folder.string(), true};
        record.dataPath = FileUrl{(folder / "Data").string(), true};
        record.configurationPath = FileUrl{(folder / "Configuration").string(), true};
        service->store().upsertInstance(record);
        return record;
    }
    const LauncherItem& item(const std::string& name)
    {
        // Names are compared whole, so "Probe" does not find "Probe 1". The result refers into the
        // model's own list, so it is used at once and not kept across an `apply()`.
        const auto found = std::ranges::find(model().items(), name, &LauncherItem::name);
        EXPECT_NE(found, model().items().end()) << name;
        return *found;
    }
    Entries menuOf(const std::string& name)
    {
        // The menu is never shown. The names are copied out as strings before the pointer destroys
        // it.
        std::unique_ptr<QMenu> menu(LauncherItemMenu::make(view(), item(name), nullptr));
        return entries(*menu);
    }

    // Set before the constructor's body runs, which needs it for the bundle and both instances;
    // they have to agree on one value.
    std::string probeIdentifier = uniqueBundleIdentifier("cn.tessra.test.probe");
    std::vector<DiscoveredApplication> applications;
    MultiAppInstance shared;
    MultiAppInstance own;
};

TEST_F(LauncherItemMenuTest, TheEntriesFollowTheItemAndTheGroupingMode)
{
    showLauncher();
    // Two groups with Probe in Work alone give both sides of the group entries: with Work
    // selected, Probe can be removed from it while Clock and Probe 2 can be added.
    model().createGroup("Work");
    model().createGroup("Play");
    const LauncherModel::Group work = model().groups()[0];
    model().addItem(item("Probe"), work);
    const Entries application{"menu.open", "menu.reveal", "menu.createInstance", "-", "menu.cleanData", "menu.uninstall"};
    const Entries system{"menu.open", "menu.reveal", "-"};
    const Entries sharedInstance{"menu.open", "menu.reveal", "-", "menu.deleteInstance"};
    const Entries ownInstance{"menu.open", "menu.reveal", "-", "menu.cleanData", "menu.deleteInstance"};
    const Entries anonymous{"menu.open", "menu.reveal", "menu.createInstance", "-", "menu.uninstall"};
    const Entries toolbox{"menu.open", "menu.reveal", "menu.createInstance", "-"};
    // Takes the first list by value, so the base lists can be used again. Nothing is merged at the
    // joint: `with(system, adds)` is open, reveal, "-", "-", add, join, with two separators in a
    // row.
    const auto with = [](Entries entries, const Entries& more) {
        entries.insert(entries.end(), more.begin(), more.end());
        return entries;
    };
    const Entries joined{"menu.joinGroup"};
    const Entries adds{"-", "menu.addToGroup", "menu.joinGroup"};
    const Entries removes{"-", "menu.removeFromGroup", "menu.joinGroup"};
    struct Case {
        const char* item;
        LauncherModel::GroupingMode mode;
        std::string filter;
        Entries entries;
    };
    // The model names a group filter by the prefix "group:" and the group's id, not by its name.
    const std::string selected = "group:" + work.id.text();
    const auto custom = LauncherModel::GroupingMode::custom;
    const auto category = LauncherModel::GroupingMode::category;
    // In category mode no group entries are expected, even though both groups exist. In custom
    // mode the filter "all" leaves just the join entry, as no group is selected to add to or
    // remove from.
    const Case cases[] = {
        {"Probe", custom, "all", with(application, joined)},
        {"Probe", custom, selected, with(application, removes)},
        {"Probe", category, "all", application},
        {"Clock", custom, "all", with(system, joined)},
        {"Clock", custom, selected, with(system, adds)},
        {"Clock", category, "all", system},
        {"Probe 1", custom, "all", with(sharedInstance, joined)},
        {"Probe 2", custom, selected, with(ownInstance, adds)},
        {"Probe 2", category, "all", ownInstance},
        {"Anonymous", category, "all", anonymous},
        {"Tessra", category, "all", toolbox},
        {"TessraLauncher", category, "all", toolbox},
    };
    // Mode and filter are set anew for each case, because the model keeps those of the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.filter);
        model().applyGroupingMode(c.mode);
        model().setSelectedFilter(c.filter);
        EXPECT_EQ(menuOf(c.item), c.entries);
    }

    // Walks a copy, since `deleteGroup()` changes the list it would be walking.
    for (const auto& group : std::vector(model().groups()))
        model().deleteGroup(group);
    // The last case left category mode on, which hides group entries by itself. Back in custom
    // mode, their absence can come from the missing groups alone.
    model().applyGroupingMode(custom);
    EXPECT_EQ(menuOf("Probe"), application) << "no group, no group entries";

    // A copy with just its kind changed, so the lost "menu.createInstance" is due to the kind and
    // the model's item stays as it was.
    LauncherItem entry = item("Probe");
    entry.applicationKind = ManagedApplication::Kind::desktopEntry;
    std::unique_ptr<QMenu> menu(LauncherItemMenu::make(view(), entry, nullptr));
    EXPECT_EQ(entries(*menu), (Entries{"menu.open", "menu.reveal", "-", "menu.cleanData", "menu.uninstall"}))
        << "a desktop entry has no bundle to copy";
}

TEST_F(LauncherItemMenuTest, GroupEntriesAddAndRemoveWithoutAToastAndShowNamesAsTyped)
{
    // An ampersand in a Qt action's text marks a shortcut key, so a name holding one shows whether
    // the menu escapes it.
    model().createGroup("A&B");
    model().createGroup("Other");
    // A copy taken while the group is empty. Its id stays good, but its `itemIDs` do not follow
    // later changes, so the checks below read the model again.
    const LauncherModel::Group group = model().groups()[0];
    // Add and remove act on the selected group, so the filter is set before the first menu is
    // made.
    model().setSelectedFilter("group:" + group.id.text());
    showLauncher();

    std::unique_ptr<QMenu> menu(LauncherItemMenu::make(view(), item("Clock"), nullptr));
    QAction* add = entry(*menu, QStringLiteral("menu.addToGroup"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->iconText().toStdString(), launcherFormat("menu.addToGroup", "A&B")) << "shown as typed, no shortcut";
    QMenu* join = entry(*menu, QStringLiteral("menu.joinGroup"))->menu();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(entries(*join), (Entries{"menu.joinGroup:" + group.id.text(), "menu.joinGroup:" + model().groups()[1].id.text()}))
        << "every group, the selected one too";
    // `text()` holds the escaped form with the doubled ampersand; `iconText()` is what remains
    // once Qt has taken the shortcut marks out.
    EXPECT_EQ(join->actions()[0]->text(), QStringLiteral("A&&B"));
    EXPECT_EQ(join->actions()[0]->iconText(), QStringLiteral("A&B"));

    add->trigger();
    EXPECT_EQ(model().groups()[0].itemIDs, (std::vector<std::string>{item("Clock").id}));
    // Whether add or remove is offered is settled when a menu is made, so a new one is needed
    // after the change.
    menu.reset(LauncherItemMenu::make(view(), item("Clock"), nullptr));
    ASSERT_NE(entry(*menu, QStringLiteral("menu.removeFromGroup")), nullptr);
    EXPECT_EQ(entry(*menu, QStringLiteral("menu.removeFromGroup"))->iconText().toStdString(),
              launcherFormat("menu.removeFromGroup", "A&B"));
    entry(*menu, QStringLiteral("menu.joinGroup"))->menu()->actions()[0]->trigger();
    EXPECT_EQ(model().groups()[0].itemIDs.size(), 1U) << "joining a group that holds the item changes nothing";
    entry(*menu, QStringLiteral("menu.removeFromGroup"))->trigger();
    EXPECT_TRUE(model().groups()[0].itemIDs.empty());
    // Gives a toast that was merely posted the chance to appear before its absence is checked.
    QApplication::processEvents();
    EXPECT_FALSE(view().toasts().toast().has_value()) << "group changes from the menu show no toast";
}

TEST_F(LauncherItemMenuTest, ASecondaryClickOpensTheMenuAndRevealLeavesTheLauncherOpen)
{
    // In place before the menu opens, so the reveal below ends up in its list of paths.
    ScopedRecordingWorkspace workspace;
    // Category mode keeps group entries out of the expected list.
    model().applyGroupingMode(LauncherModel::GroupingMode::category);
    showLauncher();
    // `openMenu()` counts tiles by the filtered list, so the index is taken from there and not
    // from `items()`.
    const auto filtered = model().filteredItems();
    const auto probe = std::ranges::find(filtered, std::string("Probe"), &LauncherItem::name);
    ASSERT_NE(probe, filtered.end());
    QMenu* menu = openMenu(static_cast<int>(probe - filtered.begin()));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(*menu), (Entries{"menu.open", "menu.reveal", "menu.createInstance", "-", "menu.cleanData",
                                       "menu.uninstall"}));
    EXPECT_EQ(entry(*menu, QStringLiteral("menu.reveal"))->text().toStdString(), launcherString("menu.reveal"));
    // The geometry is in the menu's coordinates, while the pointer moves in those of the screen,
    // hence the mapping below.
    const QRect reveal = menu->actionGeometry(entry(*menu, QStringLiteral("menu.reveal")));
    moveTo(menu->mapToGlobal(reveal.center()));
    pointer("click 1");
    EXPECT_TRUE(handleEventsUntil([&] { return !workspace.workspace->revealed().empty(); }));
    EXPECT_EQ(workspace.workspace->revealed(), (std::vector<fs::path>{applications[0].path}));
    // A hide that came a little late would show up within this time.
    QTest::qWait(100);
    EXPECT_TRUE(controller().isShown()) << "the launcher stays open";
}

TEST_F(LauncherItemMenuTest, RemovalEntriesWaitWhileARemovalRuns)
{
    showLauncher();
    leftovers(probeIdentifier);
    // Starts the removal without the alert. No events are handled before the menus below are made,
    // so they are built while it still counts as running.
    view().removal().performRemoval({PendingRemoval::Kind::cleanData, item("Probe")}, false, false);
    ASSERT_TRUE(view().removal().isRemoving());
    // Between them the two items have all three removal entries: Probe has clean and uninstall,
    // Probe 2 has clean and delete. The inner `if` passes over the one an item lacks.
    for (const char* name : {"Probe", "Probe 2"}) {
        std::unique_ptr<QMenu> menu(LauncherItemMenu::make(view(), item(name), nullptr));
        for (const char* removal : {"menu.cleanData", "menu.uninstall", "menu.deleteInstance"}) {
            if (QAction* action = entry(*menu, QString::fromLatin1(removal))) {
                EXPECT_FALSE(action->isEnabled()) << name << " " << removal;
            }
        }
        EXPECT_TRUE(entry(*menu, QStringLiteral("menu.open"))->isEnabled());
    }
    ASSERT_TRUE(handleEventsUntil([&] { return !view().removal().isRemoving(); }));
    std::unique_ptr<QMenu> menu(LauncherItemMenu::make(view(), item("Probe 2"), nullptr));
    EXPECT_TRUE(entry(*menu, QStringLiteral("menu.deleteInstance"))->isEnabled());
}

TEST_F(LauncherItemMenuTest, TheMenuInEachLanguage)
{
    inEachLanguage([this](const std::string&) {
        restartLauncher();
        // The restarted launcher has a new model, so the list is applied again.
        model().apply({applications, {}, {shared, own}});
        model().createGroup("Work");
        model().setSelectedFilter("all");
        showLauncher();
        QMenu* menu = openMenu(2);
        ASSERT_NE(menu, nullptr);
        // Leaves the popup time to finish painting before it is grabbed.
        QTest::qWait(150);
        saveComposite(*menu, "launcher-menu");
        menu->close();
        // The next language runs over the same service and home, so no group is left behind for
        // it.
        for (const auto& group : std::vector(model().groups()))
            model().deleteGroup(group);
    });
}

} // namespace
} // namespace tessra::test
