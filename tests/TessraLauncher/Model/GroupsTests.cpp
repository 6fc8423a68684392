/*
 * Drives a LauncherModel over a storage folder in a temporary home and compares the groups it
 * holds in memory with the launcher-groups.json it leaves there. Some tests delete that file and
 * look whether a call brings it back, which tells a call that saves from one that does not. Models
 * made within one test share the fixture's service and so the folder, which lets a second
 * makeModel() stand for a restart. Content that cannot be read gives no groups, yet its bytes must
 * survive the next save under another name.
 */
#include "tests/TessraLauncher/Model/ModelFixture.h"

#include "TessraLauncher/Model/LauncherFilter.h"
#include "TessraLauncher/Model/LauncherItems.h"

#include <QSignalSpy>

#include <regex>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

class LauncherGroupsTest : public LauncherModelTest {
protected:
    [[nodiscard]] fs::path groupsFile() const { return service->storageDirectory() / "launcher-groups.json"; }
    /// The files beside the groups file kept as damaged ones.
    [[nodiscard]] std::vector<std::string> keptAside() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(service->storageDirectory())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("launcher-groups.corrupt-"))
                names.push_back(name);
        }
        // Directory iteration has no specified order, so the names are sorted to make the result
        // repeatable.
        std::ranges::sort(names);
        return names;
    }

    const LauncherItem notes = LauncherItems::application(discovered("Notes", "com.example.notes"));
    const LauncherItem tiles = LauncherItems::application(discovered("Tiles", "com.example.tiles"));
};

TEST_F(LauncherGroupsTest, CreatingAGroupTrimsItsNameAndSelectsIt)
{
    const auto model = makeModel();
    // One application is loaded so that the empty list checked at the end comes from the new
    // group's filter and not from a model without items.
    model->apply({{discovered("Notes", "com.example.notes")}, {}, {}});
    // Attached after apply(), so the final count of 2 covers the three createGroup calls alone:
    // the blank one emits nothing.
    QSignalSpy groupsChanged(model.get(), &LauncherModel::groupsChanged);

    model->createGroup(" \n\t ");
    EXPECT_TRUE(model->groups().empty());
    EXPECT_FALSE(fs::exists(groupsFile())) << "a blank name writes nothing";
    EXPECT_EQ(model->selectedFilter(), "all");

    model->createGroup("  Work \n");
    model->createGroup("Work");

    ASSERT_EQ(model->groups().size(), 2u);
    EXPECT_EQ(model->groups()[0].name, "Work");
    EXPECT_EQ(model->groups()[1].name, "Work");
    EXPECT_NE(model->groups()[0].id, model->groups()[1].id) << "equal names, told apart by id";
    EXPECT_EQ(model->selectedFilter(), "group:" + model->groups()[1].id.text());
    EXPECT_EQ(model->selectedGroup(), model->groups()[1]);
    EXPECT_TRUE(model->filteredItems().empty()) << "the new group is shown, empty";
    EXPECT_EQ(groupsChanged.count(), 2);
}

TEST_F(LauncherGroupsTest, AddingWritesOnlyAChangeAndRemovingAlwaysWrites)
{
    const auto model = makeModel();
    model->createGroup("Fun");
    // A copy whose itemIDs stay empty. The calls below pass this outdated value, so the duplicate
    // check can succeed only against the model's own list, found through the id.
    const LauncherGroup fun = model->groups().front();

    model->addItem(tiles, fun);
    model->addItem(notes, fun);
    EXPECT_EQ(model->groups().front().itemIDs, (std::vector<std::string>{"app:com.example.tiles", "app:com.example.notes"}));

    // With the file gone, its return is the sign of a save. The model keeps its groups in memory
    // meanwhile.
    fs::remove(groupsFile());
    model->addItem(tiles, fun);
    EXPECT_FALSE(fs::exists(groupsFile())) << "adding an item the group holds writes nothing";
    model->addItem(tiles, LauncherGroup{Uuid::random(), "Gone", {}});
    EXPECT_FALSE(fs::exists(groupsFile())) << "nor does adding to a group that is not there";

    model->removeItem(LauncherItems::application(discovered("Other", "com.example.other")), fun);
    EXPECT_TRUE(fs::exists(groupsFile())) << "removing rewrites even when nothing was removed";

    model->removeItem(tiles, LauncherGroup{fun.id, "any name", {}});
    EXPECT_EQ(model->groups().front().itemIDs, std::vector<std::string>{"app:com.example.notes"}) << "found by id alone";
}

TEST_F(LauncherGroupsTest, DeletingTheShownGroupShowsEverything)
{
    const auto model = makeModel();
    model->createGroup("One");
    model->createGroup("Two");
    // Copies, because deleting the first group moves the second to index 0.
    const LauncherGroup one = model->groups()[0];
    const LauncherGroup two = model->groups()[1];

    // "Two" was created last and is therefore the selected group here.
    model->deleteGroup(one);
    EXPECT_EQ(model->selectedFilter(), LauncherFilter::group(two.id)) << "another group's deletion leaves the selection";
    model->deleteGroup(two);
    EXPECT_EQ(model->selectedFilter(), "all");
    EXPECT_TRUE(model->groups().empty());

    fs::remove(groupsFile());
    model->deleteGroup(two);
    EXPECT_EQ(readFile(groupsFile()), R"({"groups":[]})") << "deleting writes even when no group had the id";
}

TEST_F(LauncherGroupsTest, GroupsSurviveARestartInTheFilesOwnForm)
{
    const std::string pathKeyed = "app:/home/u/Applications/Loose Tool.app";
    {
        const auto model = makeModel();
        model->createGroup("Work");
        model->createGroup("游戏");
        model->addItem(notes, model->groups()[0]);
        // Only the id differs from notes; the name and the rest are the same. Both entries must
        // still be stored, since a group holds item ids and nothing else of the item.
        LauncherItem loose = notes;
        loose.id = pathKeyed;
        model->addItem(loose, model->groups()[0]);
        model->addItem(tiles, model->groups()[1]);
    }
    // Read after the first model is destroyed and before the second exists, so these are the bytes
    // a restart finds.
    const std::string bytes = readFile(groupsFile());
    // The ids are new on each run, so they are matched by shape: 32 upper-case hex digits and 4
    // hyphens make 36 characters. The rest is fixed: member order, no spaces, unescaped slashes
    // and plain UTF-8. regex_match needs the whole text to fit, so even a trailing newline would
    // fail.
    const std::regex form(R"re(\{"groups":\[\{"id":"([0-9A-F-]{36})","name":"Work","itemIDs":\["app:com\.example\.notes","app:/home/u/Applications/Loose Tool\.app"\]\},)re"
                          R"re(\{"id":"([0-9A-F-]{36})","name":"游戏","itemIDs":\["app:com\.example\.tiles"\]\}\]\})re");
    EXPECT_TRUE(std::regex_match(bytes, form)) << bytes;

    const auto restarted = makeModel();
    ASSERT_EQ(restarted->groups().size(), 2u);
    EXPECT_EQ(restarted->groups()[0].name, "Work");
    EXPECT_EQ(restarted->groups()[0].itemIDs, (std::vector<std::string>{"app:com.example.notes", pathKeyed}));
    EXPECT_EQ(restarted->groups()[1].itemIDs, std::vector<std::string>{"app:com.example.tiles"});
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(LauncherGroupsTest, UnreadableFilesGiveNoGroups)
{
    // One bad entry spoils the whole file: the "1234" case also holds a valid group "B", and
    // decode still returns nothing rather than that group alone.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"groups\":["},
        {"no groups member", R"({"other":[]})"},
        {"groups of the wrong type", R"({"groups":{}})"},
        {"an id that is no UUID", R"({"groups":[{"id":"1234","name":"A","itemIDs":[]},{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","name":"B","itemIDs":[]}]})"},
        {"a missing name", R"({"groups":[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","itemIDs":[]}]})"},
        {"an item id that is no string", R"({"groups":[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","name":"A","itemIDs":[1]}]})"},
    };
    for (const auto& [description, text] : cases)
        EXPECT_FALSE(LauncherGroupsFile::decode(text)) << description;

    const auto decoded = LauncherGroupsFile::decode(
        R"({"groups":[{"id":"7c9e6679-7425-40de-944b-e07fc1f90ae7","name":"A","itemIDs":["x"],"colour":"red"}],"version":3})");
    ASSERT_TRUE(decoded) << "unknown members are ignored, a lower-case id reads";
    EXPECT_EQ(decoded->front().id.text(), "7C9E6679-7425-40DE-944B-E07FC1F90AE7");
}

TEST_F(LauncherGroupsTest, ADamagedFileIsKeptAsideBeforeTheNextChange)
{
    const std::string damaged = R"({"groups":[{"id":"not-a-uuid","name":"Old","itemIDs":["app:com.example.notes"]}]})";
    // Written before the model is made, so that the model meets it as its stored groups. It is
    // well-formed JSON; the id alone makes it unreadable.
    writeFile(groupsFile(), damaged);

    const auto model = makeModel();
    EXPECT_TRUE(model->groups().empty());
    EXPECT_EQ(readFile(groupsFile()), damaged) << "reading moves nothing";
    EXPECT_TRUE(keptAside().empty());

    model->createGroup("New");
    const auto aside = keptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside.front(), std::regex(R"(launcher-groups\.corrupt-\d+\.json)"))) << aside.front();
    EXPECT_EQ(readFile(service->storageDirectory() / aside.front()), damaged);
    // A fresh model reads one group, "New". Nothing of "Old" is merged in; it lives on in the file
    // kept aside.
    EXPECT_EQ(makeModel()->groups().size(), 1u) << "the change is written beside it";

    // By now the groups file holds the model's own readable output, so this second save adds no
    // further copy.
    model->createGroup("Newer");
    EXPECT_EQ(keptAside().size(), 1u) << "a readable file is simply replaced";
}

} // namespace
} // namespace tessra::test
