/*
 * Drives a LauncherModel through reloading, filtering, settings and change signals, and checks
 * what it then reports. Most tests first write bundles, desktop entries or launcher.conf into the
 * fixture's folders, then build the model, because a new model takes its icon size and grouping
 * from that file. A reload finishes later, through the event loop, so tests wait for isLoading()
 * to turn false before they read the items. Staleness is measured against the fixture's now, which
 * a test moves by hand instead of sleeping. Tests of signals attach their spies after the setup,
 * so only the calls under test are counted.
 */
#include "tests/TessraLauncher/Model/ModelFixture.h"

#include "Platform/Qt/LauncherSettings.h"
#include "TessraLauncher/Model/LauncherFilter.h"

#include <QSignalSpy>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Serves as an instance id in one test and a group id in another. It must stay a valid UUID, since
// the grouping test dereferences the result of Uuid::parse without a check.
constexpr const char* kNotesInstance = "3F2A9C1E-0B4D-4C5E-8F60-123456789ABC";

// Keeps order and duplicates, so comparing the result checks the sorting as well as the contents.
std::vector<std::string> namesOf(const std::vector<LauncherItem>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.name);
    return names;
}

// Replaces the whole settings file with one [General] section. The text must bring its own line
// ends; an empty text leaves a section without keys, which is how the defaults are tested.
void writeLauncherSettings(const std::string& text)
{
    writeFile(LauncherSettings::path(), "[General]\n" + text);
}

// An instance and an application of the same name both stay in the list; neither hides the other.
// The stale error must be gone as soon as reload() returns, before any result has arrived.
TEST_F(LauncherModelTest, AReloadMergesTheInstancesWithTheApplicationsOnDisk)
{
    makeBundle(home.userApplications / "Notes.app", {{"CFBundleIdentifier", "com.example.notes"}, {"CFBundleName", "Notes"}});
    makeBundle(home.userApplications / "Item 10.app", {{"CFBundleIdentifier", "com.example.item10"}});
    makeBundle(home.systemApplications / "Item 2.app", {{"CFBundleIdentifier", "com.example.item2"}});
    // The record points at the Notes bundle above by its identifier, which is expected to turn up
    // in the instance's detail text.
    service->store().saveInstances({instanceRecord("Notes", kNotesInstance, MultiAppEngine::clone, "com.example.notes")});
    const auto model = makeModel();
    model->setErrorMessage("earlier");
    QSignalSpy itemsChanged(model.get(), &LauncherModel::itemsChanged);

    model->reload();
    EXPECT_TRUE(model->isLoading());
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    model->reload(); // ignored: one is running
    ASSERT_TRUE(eventuallyHandlingEvents([&] { return !model->isLoading(); }));

    // Two reload() calls but one signal: a second reload that was queued instead of dropped would
    // give a count of 2.
    EXPECT_EQ(itemsChanged.count(), 1);
    // Numbers in names sort by value, so "Item 2" precedes "Item 10"; a plain text comparison
    // would swap them. Of the two equal names the instance comes first, as the next check shows.
    // Item 10.app has no CFBundleName, so its name comes from the file name.
    EXPECT_EQ(namesOf(model->items()), (std::vector<std::string>{"Item 2", "Item 10", "Notes", "Notes"}));
    EXPECT_EQ(model->items()[2].kind, LauncherItem::Kind::instance);
    EXPECT_NE(model->items()[2].detail.find("com.example.notes"), std::string::npos);
    EXPECT_TRUE(model->items()[0].isSystem);
    EXPECT_EQ(model->lastReloadDate(), now);
}

TEST_F(LauncherModelTest, DesktopEntriesAreApplicationsBesideTheBundles)
{
    makeBundle(home.userApplications / "Notes.app", {{"CFBundleIdentifier", "com.example.notes"}, {"CFBundleName", "Notes"}});
    DesktopEntryFixture::writeEntry(home.userEntries, "notes.desktop",
                                    "Name=Notes\nName[zh_CN]=Notes\nKeywords=jot;Memo;\nCategories=Office;\n"
                                    "Icon=accessories-text-editor\nExec=true\n");
    DesktopEntryFixture::writeEntry(home.systemEntries, "org.example.Chat.desktop",
                                    "Name=Chat\nCategories=Network;InstantMessaging;\nIcon=/usr/share/icons/chat.svg\nExec=true\n");
    const auto model = makeModel();
    ASSERT_TRUE(reloads(*model));

    ASSERT_EQ(namesOf(model->items()), (std::vector<std::string>{"Chat", "Notes", "Notes"}));
    const LauncherItem& chat = model->items()[0];
    EXPECT_EQ(chat.id, "app:org.example.Chat.desktop");
    EXPECT_EQ(chat.detail, "org.example.Chat.desktop");
    EXPECT_EQ(chat.bundleIdentifier, "org.example.Chat");
    EXPECT_EQ(chat.applicationKind, ManagedApplication::Kind::desktopEntry);
    EXPECT_EQ(chat.appURL, home.systemEntries / "org.example.Chat.desktop");
    EXPECT_EQ(chat.iconSource, "/usr/share/icons/chat.svg");
    EXPECT_EQ(chat.categoryID, "public.app-category.social-networking");
    EXPECT_TRUE(chat.isSystem) << "outside the user's own folder";
    const LauncherItem& bundle = model->items()[1];
    const LauncherItem& entry = model->items()[2];
    // Ties between equal names are broken by id: "app:com.example.notes" sorts before
    // "app:notes.desktop" because c precedes n.
    EXPECT_EQ(bundle.id, "app:com.example.notes") << "the same name: the ids decide";
    EXPECT_EQ(bundle.applicationKind, ManagedApplication::Kind::bundle);
    EXPECT_EQ(entry.id, "app:notes.desktop");
    EXPECT_FALSE(entry.isSystem);
    EXPECT_FALSE(entry.isPlayCover);
    EXPECT_EQ(entry.iconSource, "accessories-text-editor");
    EXPECT_EQ(entry.categoryID, "public.app-category.productivity");

    // Only the entry's Keywords line contains this word, and there as "Memo", so the hit proves
    // both that keywords are searched and that case is ignored.
    model->setQuery("MEMO");
    ASSERT_EQ(model->filteredItems().size(), 1u) << "found by a keyword";
    EXPECT_EQ(model->filteredItems().front().id, "app:notes.desktop");
    model->setQuery("example.chat");
    EXPECT_EQ(namesOf(model->filteredItems()), std::vector<std::string>{"Chat"}) << "and by its ID";
}

// The age limit is inclusive: with a limit of 60 s, a list aged 59 s is kept and one aged 60 s is
// reloaded. A list that was never loaded, or is empty, is reloaded whatever its age.
TEST_F(LauncherModelTest, RefreshIfStaleReloadsAnOldOrEmptyList)
{
    makeBundle(home.userApplications / "Notes.app", {{"CFBundleIdentifier", "com.example.notes"}});
    const auto model = makeModel();
    model->refreshIfStale(seconds(60));
    EXPECT_TRUE(model->isLoading()) << "never loaded";
    ASSERT_TRUE(eventuallyHandlingEvents([&] { return !model->isLoading(); }));

    now += seconds(59);
    model->refreshIfStale(seconds(60));
    EXPECT_FALSE(model->isLoading()) << "59 s old";
    now += seconds(1);
    model->refreshIfStale(seconds(60));
    EXPECT_TRUE(model->isLoading()) << "60 s old";
    ASSERT_TRUE(eventuallyHandlingEvents([&] { return !model->isLoading(); }));

    // With the folder gone the reload still completes and yields an empty list. The clock is not
    // moved afterwards, so the list is 0 s old and only its emptiness can trigger the next reload.
    fs::remove_all(home.userApplications);
    ASSERT_TRUE(reloads(*model));
    ASSERT_TRUE(model->items().empty());
    model->refreshIfStale(seconds(60));
    EXPECT_TRUE(model->isLoading()) << "an empty list, however fresh";
    // Lets the last reload end before the model goes out of scope.
    ASSERT_TRUE(eventuallyHandlingEvents([&] { return !model->isLoading(); }));
}

TEST_F(LauncherModelTest, IconSizeAndGroupingAreReadFromTheSharedSettingsFile)
{
    EXPECT_EQ(LauncherSettings::path(), home.preferences / "Tessra/launcher.conf");
    // Positive sizes are clamped to 56 to 120, so 30 becomes 56 and 500 becomes 120. Zero,
    // negative, unreadable or absent values give the default 80 instead; -4 is not raised to 56.
    const std::pair<const char*, double> sizes[] = {
        // Neighbours differ in length: QSettings sees another program's write by its size and time.
        {"TessraLauncherIconSize=30\n", 56},  {"TessraLauncherIconSize=500\n", 120}, {"TessraLauncherIconSize=0\n", 80},
        {"TessraLauncherIconSize=100\n", 100}, {"TessraLauncherIconSize=-4\n", 80},  {"TessraLauncherIconSize=big\n", 80},
        {"", 80},
    };
    for (const auto& [text, expected] : sizes) {
        writeLauncherSettings(text);
        EXPECT_EQ(makeModel()->iconSize(), expected) << text;
    }
    // The stored mode is matched with case, so "Category" falls back to custom just as a missing
    // key does. Neighbouring rows differ in length here too, for the reason given above.
    const std::pair<const char*, LauncherModel::GroupingMode> modes[] = {
        {"TessraLauncherGroupingMode=category\n", LauncherModel::GroupingMode::category},
        {"TessraLauncherGroupingMode=custom\n", LauncherModel::GroupingMode::custom},
        {"TessraLauncherGroupingMode=Category\n", LauncherModel::GroupingMode::custom},
        {"", LauncherModel::GroupingMode::custom},
    };
    for (const auto& [text, expected] : modes) {
        writeLauncherSettings(text);
        EXPECT_EQ(makeModel()->groupingMode(), expected) << text;
        EXPECT_EQ(LauncherModel::storedGroupingMode(), expected) << text;
    }

    writeLauncherSettings("TessraLauncherIconSize=30\n");
    // Building the model is the whole action: it reads 30, uses 56 and must leave the file as it
    // was.
    const auto model = makeModel();
    EXPECT_EQ(readFile(LauncherSettings::path()), "[General]\nTessraLauncherIconSize=30\n") << "no clamped value written back";
}

TEST_F(LauncherModelTest, SetIconSizeClampsAndWritesOnlyAChange)
{
    const auto model = makeModel();
    QSignalSpy changed(model.get(), &LauncherModel::iconSizeChanged);

    model->setIconSize(130);
    EXPECT_EQ(model->iconSize(), 120);
    EXPECT_EQ(LauncherSettings::storedIconSize(), 120);
    EXPECT_EQ(changed.count(), 1);

    // Removing the file makes a needless write visible, since any write would create it again. The
    // size is 120 by now and 121 clamps to 120, so the comparison has to happen after clamping;
    // comparing the raw value would write and signal.
    fs::remove(LauncherSettings::path());
    model->setIconSize(121);
    EXPECT_FALSE(fs::exists(LauncherSettings::path())) << "the same size after clamping writes nothing";
    EXPECT_EQ(changed.count(), 1);

    model->setIconSize(10);
    EXPECT_EQ(model->iconSize(), 56);
    EXPECT_EQ(LauncherSettings::storedIconSize(), 56);
    EXPECT_EQ(changed.count(), 2);
}

// Category filters belong to category mode and group filters to custom mode; a real switch resets
// the one that no longer applies to "all". Filters such as "system" fit both modes and survive.
TEST_F(LauncherModelTest, SwitchingTheGroupingDropsOnlyAFilterOfTheOtherMode)
{
    using Mode = LauncherModel::GroupingMode;
    const std::string group = LauncherFilter::group(*Uuid::parse(kNotesInstance));
    // The mode to start in is loaded through the settings file, the target is handed to
    // applyGroupingMode, and expected is the filter left afterwards.
    struct Case {
        Mode from;
        Mode to;
        std::string filter;
        std::string expected;
    };
    const Case cases[] = {
        {Mode::category, Mode::custom, "category:public.app-category.games", "all"},
        {Mode::category, Mode::custom, "system", "system"},
        {Mode::custom, Mode::category, group, "all"},
        {Mode::custom, Mode::category, "playcover", "playcover"},
        {Mode::custom, Mode::category, "instances", "instances"},
        {Mode::custom, Mode::custom, "category:public.app-category.games", "category:public.app-category.games"},
        {Mode::category, Mode::category, group, group},
    };
    // The last two cases apply the mode already in force: nothing is signalled, and even a filter
    // of the other mode stays selected.
    for (const auto& c : cases) {
        writeLauncherSettings(std::string("TessraLauncherGroupingMode=") + std::string(rawValue(c.from)) + "\n");
        const auto model = makeModel();
        ASSERT_EQ(model->groupingMode(), c.from);
        model->setSelectedFilter(c.filter);
        QSignalSpy changed(model.get(), &LauncherModel::groupingModeChanged);
        model->applyGroupingMode(c.to);
        EXPECT_EQ(model->groupingMode(), c.to);
        EXPECT_EQ(model->selectedFilter(), c.expected) << c.filter;
        EXPECT_EQ(changed.count(), c.from == c.to ? 0 : 1);
    }
    EXPECT_EQ(readFile(LauncherSettings::path()), "[General]\nTessraLauncherGroupingMode=category\n")
        << "the launcher never writes the grouping";
}

// The first three setters repeat the model's starting values, so they must stay silent. Of the
// three setQuery calls only the first "a" is a change, hence one signal. Each apply() signals,
// even when an empty list replaces an empty list, hence two.
TEST_F(LauncherModelTest, EqualValuesSignalNothingButEveryItemListDoes)
{
    const auto model = makeModel();
    QSignalSpy filter(model.get(), &LauncherModel::selectedFilterChanged);
    QSignalSpy query(model.get(), &LauncherModel::queryChanged);
    QSignalSpy items(model.get(), &LauncherModel::itemsChanged);
    QSignalSpy creating(model.get(), &LauncherModel::isCreatingInstanceChanged);

    model->setSelectedFilter("all");
    model->setQuery("");
    model->setCreatingInstance(false);
    model->apply({});
    model->apply({});
    model->setQuery("a");
    model->setQuery("a");

    EXPECT_EQ(filter.count(), 0);
    EXPECT_EQ(creating.count(), 0);
    EXPECT_EQ(query.count(), 1);
    EXPECT_EQ(items.count(), 2);
}

TEST_F(LauncherModelTest, TheModelFiltersAndCountsItsItems)
{
    const auto model = makeModel();
    // Hands the model its items directly, without a disk scan or a wait.
    model->apply({{discovered("Safari", "com.apple.Safari", "public.app-category.productivity"),
                   discovered("Tiles", "com.example.tiles", "public.app-category.games"),
                   discovered("Blocks", "com.example.blocks", "public.app-category.games")},
                  {},
                  {}});
    model->setSelectedFilter("category:public.app-category.weather");
    EXPECT_EQ(model->selectedCategoryID(), "public.app-category.weather");
    EXPECT_TRUE(model->filteredItems().empty());
    // The selected category stays listed with a count of 0 though no item has it. This has to be
    // checked before the filter returns to "all" below.
    EXPECT_EQ(model->categories(), (std::vector<LauncherCategory>{{"public.app-category.games", 2},
                                                                  {"public.app-category.productivity", 1},
                                                                  {"public.app-category.weather", 0}}));
    model->setSelectedFilter("all");
    // Spaces around the query are dropped and case is ignored, so this finds "Tiles".
    model->setQuery("  TILES ");
    EXPECT_EQ(namesOf(model->filteredItems()), std::vector<std::string>{"Tiles"});
    EXPECT_EQ(model->selectedCategoryID(), std::nullopt);
    EXPECT_EQ(LauncherModel::categoryTitle("public.app-category.games"), "游戏");
}

} // namespace
} // namespace tessra::test
