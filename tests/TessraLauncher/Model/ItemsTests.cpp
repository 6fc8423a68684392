/*
 * Checks the model's functions that need no window or storage: building the item list, filtering
 * it, and counting and naming categories. Most tests make records with discovered() and
 * instanceRecord(), pass them through LauncherItems::build, and compare ids in order. That order
 * matters later too, as filters and queries pick from the built list without sorting it again.
 * Item names are ordered by English rules while texts are looked up in Chinese unless a test sets
 * LANGUAGE, so the texts must be registered before anything is built.
 */
#include "tests/TessraLauncher/Model/LauncherFixtures.h"

#include "TessraLauncher/Model/LauncherCategories.h"
#include "TessraLauncher/Model/LauncherFilter.h"
#include "TessraLauncher/Model/LauncherItemOrder.h"
#include "TessraLauncher/Model/LauncherItems.h"
#include "TessraCore/Foundation/NaturalOrder.h"

#include "tests/Support/ChineseText.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

// Upper case, the form in which a Uuid is written out, so the string can be compared directly with
// an item's "instance:" id.
constexpr const char* kNotesInstance = "3F2A9C1E-0B4D-4C5E-8F60-123456789ABC";
constexpr const char* kWorkInstance = "00000000-1111-4222-8333-444444444444";

std::vector<std::string> idsOf(const std::vector<LauncherItem>& items)
{
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(item.id);
    return ids;
}

class LauncherItemsTest : public ::testing::Test {
protected:
    // Engine names in an item's detail and category titles come from the shared store, so without
    // this the Chinese texts expected below would not be found.
    void SetUp() override { registerLauncherTexts(); }

    // Fixed to English so that the expected order does not depend on the language of the machine.
    const LauncherItemOrder order{std::vector<std::string>{"en"}};
};

TEST_F(LauncherItemsTest, InstancesAndApplicationsComeInTheFixedOrder)
{
    // Listed out of order on purpose. "Item 2" must precede "Item 10" because 2 is less than 10,
    // where comparing characters would put "1" first. "apple" and "Apple" tie, so the ids decide
    // and com.example.a comes before com.example.b.
    const std::vector applications = {
        discovered("Notes", "com.example.notes"),  discovered("Item 10", "com.example.item10"),
        discovered("apple", "com.example.b"),      discovered("Apple", "com.example.a"),
        discovered("Item 2", "com.example.item2"), discovered("Notes Again", "com.example.notes"),
    };
    const std::vector instances = {instanceRecord("Notes", kNotesInstance, MultiAppEngine::clone, "com.example.notes")};

    const auto items = LauncherItems::build(applications, {}, instances, order);

    // Six applications and one instance make seven records; one repeated key is dropped, which
    // leaves six. The instance stays although it was made from com.example.notes, because its id
    // has its own prefix.
    EXPECT_EQ(idsOf(items), (std::vector<std::string>{"app:com.example.a", "app:com.example.b", "app:com.example.item2",
                                                      "app:com.example.item10", std::string("instance:") + kNotesInstance,
                                                      "app:com.example.notes"}))
        << "natural names, an instance first on a tie, then ids; the second com.example.notes dropped";
    EXPECT_EQ(items[5].name, "Notes") << "the first application with a key wins";
}

TEST_F(LauncherItemsTest, ItemsCarryTheirSourcesAndRealIdentifiers)
{
    DiscoveredApplication loose = discovered("Loose", "/Applications/Loose.app");
    // discovered() uses one identifier for both the key and the declared one. Clearing the
    // declared one leaves an application known by its path alone, as for a bundle that names no
    // identifier.
    loose.declaredBundleIdentifier.clear();
    loose.isSystem = true;
    MultiAppInstance custom = instanceRecord("Work", kWorkInstance, MultiAppEngine::isolated, "com.example.editor");
    custom.customIconPath = FileUrl{"/home/u/Pictures/work.png", false};

    // The names Loose, Plain and Work sort in this order, which the indexes 0, 1 and 2 below rely
    // on.
    const auto items = LauncherItems::build({loose}, {}, {custom, instanceRecord("Plain", kNotesInstance, MultiAppEngine::native, "x")}, order);

    ASSERT_EQ(items.size(), 3u);
    const LauncherItem& app = items[0];
    EXPECT_EQ(app.id, "app:/Applications/Loose.app");
    EXPECT_EQ(app.detail, "/Applications/Loose.app");
    EXPECT_EQ(app.bundleIdentifier, "") << "never the path";
    EXPECT_EQ(app.iconSource, "/Applications/Loose.app");
    EXPECT_TRUE(app.isSystem);
    const LauncherItem& plain = items[1];
    // No custom icon is set on this record, so the icon comes from the instance's application
    // path. For "work" the custom picture takes its place, while appURL still points at the
    // application.
    EXPECT_EQ(plain.iconSource, "/data/Instances/" + std::string(kNotesInstance) + "/Current/Plain.app");
    const LauncherItem& work = items[2];
    EXPECT_EQ(work.kind, LauncherItem::Kind::instance);
    EXPECT_EQ(work.instanceID, Uuid::parse(kWorkInstance));
    EXPECT_EQ(work.iconSource, "/home/u/Pictures/work.png");
    EXPECT_EQ(work.appURL, custom.applicationPath.path);
    EXPECT_NE(work.detail.find("独立实例"), std::string::npos) << work.detail;
    EXPECT_NE(work.detail.find("com.example.editor"), std::string::npos) << work.detail;
    EXPECT_FALSE(work.isSystem);

    // An English window names the engine in English.
    const ScopedEnvironmentVariable english("LANGUAGE", std::string("en"));
    // Built anew because the detail text is fixed when the item is built; the "work" item above
    // keeps its Chinese one.
    const LauncherItem englishWork = LauncherItems::build({}, {}, {custom}, order)[0];
    EXPECT_NE(englishWork.detail.find("Separate data"), std::string::npos) << englishWork.detail;
    EXPECT_FALSE(holdsChinese(englishWork.detail)) << englishWork.detail;
}

TEST_F(LauncherItemsTest, FiltersAndQueriesSelectInListOrder)
{
    DiscoveredApplication safari = discovered("Safari", "com.apple.Safari", "public.app-category.productivity");
    safari.isSystem = true;
    DiscoveredApplication game = discovered("Tiles", "com.example.tiles", "public.app-category.games");
    game.isPlayCover = true;
    // Sorted by name this gives Browser Helper, Safari, Tiles, Work, the order that the expected
    // lists below follow.
    const auto items = LauncherItems::build(
        {safari, game, discovered("Browser Helper", "org.example.SAFARIish")}, {},
        {instanceRecord("Work", kWorkInstance, MultiAppEngine::clone, "com.example.editor")}, order);
    // Names tiles before Safari and holds an id that no item has. The filter must still give
    // Safari first, as in the list, and pass over "app:gone".
    const LauncherGroup group{*Uuid::parse(kNotesInstance), "Fun", {"app:com.example.tiles", "app:gone", "app:com.apple.Safari"}};
    const std::vector groups = {group};

    struct Case {
        std::string filter;
        std::string query;
        std::vector<std::string> expected;
    };
    const std::string work = std::string("instance:") + kWorkInstance;
    // A filter that names no existing group, or is not understood, shows everything, whereas a
    // category without items shows nothing. Queries are trimmed and ignore case: " SaFaRi \n"
    // finds Browser Helper too, through its identifier org.example.SAFARIish. Work is found by its
    // engine's name and its original bundle identifier, neither of which is in its name. Filter
    // and query both apply, so "system" with "safari" leaves out Browser Helper.
    const Case cases[] = {
        {"all", "", {"app:org.example.SAFARIish", "app:com.apple.Safari", "app:com.example.tiles", work}},
        {"instances", "", {work}},
        {"system", "", {"app:com.apple.Safari"}},
        {"playcover", "", {"app:com.example.tiles"}},
        {"category:public.app-category.games", "", {"app:com.example.tiles"}},
        {"category:public.app-category.none", "", {}},
        {"category:", "", {}},
        {LauncherFilter::group(group.id), "", {"app:com.apple.Safari", "app:com.example.tiles"}},
        {"group:7C9E6679-7425-40DE-944B-E07FC1F90AE7", "", {"app:org.example.SAFARIish", "app:com.apple.Safari", "app:com.example.tiles", work}},
        {"group:not-a-uuid", "", {"app:org.example.SAFARIish", "app:com.apple.Safari", "app:com.example.tiles", work}},
        {"something else", "", {"app:org.example.SAFARIish", "app:com.apple.Safari", "app:com.example.tiles", work}},
        {"all", " SaFaRi \n", {"app:org.example.SAFARIish", "app:com.apple.Safari"}},
        {"system", "safari", {"app:com.apple.Safari"}},
        {"all", "应用克隆", {work}},
        {"all", "COM.EXAMPLE.EDITOR", {work}},
        {"all", "\t\n ", {"app:org.example.SAFARIish", "app:com.apple.Safari", "app:com.example.tiles", work}},
        {"all", "nothing like it", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(LauncherFilter::filteredItems(items, c.filter, c.query, groups)), c.expected)
            << c.filter << " / \"" << c.query << "\"";
}

TEST_F(LauncherItemsTest, CategoriesCountEveryItemAndKeepTheSelectedOne)
{
    const NaturalOrder names("en");
    // F has no category and adds to no count: the other five items give 2 + 1 + 1 + 1 over four
    // categories.
    const auto items = LauncherItems::build(
        {discovered("A", "a", "public.app-category.games"), discovered("B", "b", "public.app-category.games"),
         discovered("C", "c", "public.app-category.utilities"), discovered("D", "d", "public.app-category.developer-tools"),
         discovered("E", "e", "my.own.category"), discovered("F", "f")},
        {}, {}, order);

    // zh-Hans titles (the tests' language): 游戏 2; then by title: 工具 and 开发工具 and my.own.category.
    const std::vector<LauncherCategory> expected = {{"public.app-category.games", 2},
                                                    {"my.own.category", 1},
                                                    {"public.app-category.utilities", 1},
                                                    {"public.app-category.developer-tools", 1}};
    const auto listed = LauncherCategories::categories(items, std::nullopt, names);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(LauncherCategories::categories({}, std::nullopt, names), std::vector<LauncherCategory>{});
    // A selected category that no item has is listed with a count of 0, so the current selection
    // keeps its entry even when its last item goes.
    EXPECT_EQ(LauncherCategories::categories({}, "public.app-category.music", names),
              (std::vector<LauncherCategory>{{"public.app-category.music", 0}}));
    const auto withSelected = LauncherCategories::categories(items, "public.app-category.games", names);
    EXPECT_EQ(withSelected.size(), listed.size()) << "a selected category that is there is not added twice";
}

TEST_F(LauncherItemsTest, EqualCountsAreOrderedByTitle)
{
    const NaturalOrder names("en");
    // These ids have neither a text nor the public prefix, so each serves as its own title. By
    // title "aaa" would come first; the count, 1 against 0, is compared before it.
    EXPECT_TRUE(LauncherCategories::precedes({"zzz", 1}, {"aaa", 0}, names)) << "the larger count first";
    EXPECT_TRUE(LauncherCategories::precedes({"Alpha", 1}, {"beta", 1}, names));
    EXPECT_FALSE(LauncherCategories::precedes({"beta", 1}, {"Alpha", 1}, names));
    // Sorting needs a strict order, so a pair that ties must give false; titles that differ only
    // in case count as a tie.
    EXPECT_FALSE(LauncherCategories::precedes({"Alpha", 1}, {"alpha", 1}, names)) << "equal titles: neither first";
}

TEST_F(LauncherItemsTest, CategoryTitlesComeFromTheTextsOrTheIdentifier)
{
    // A registered text wins. Without one the public prefix is dropped, hyphens become spaces and
    // each word gets one capital with the rest in lower case, so "MIXED-case" gives "Mixed Case".
    // An id without that prefix is returned unchanged, hyphen included, and the bare prefix leaves
    // an empty title.
    const std::pair<const char*, const char*> cases[] = {
        {"public.app-category.games", "游戏"},
        {"public.app-category.developer-tools", "开发工具"},
        {"public.app-category.space-rocket-science", "Space Rocket Science"},
        {"public.app-category.MIXED-case", "Mixed Case"},
        {"my.own-category", "my.own-category"},
        {"public.app-category.", ""},
    };
    for (const auto& [id, title] : cases)
        EXPECT_EQ(LauncherCategories::title(id), title) << id;
}

} // namespace
} // namespace tessra::test
