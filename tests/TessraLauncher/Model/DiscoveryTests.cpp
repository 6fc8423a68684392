/*
 * Writes small application bundles into a throwaway home and checks which ones discovery lists, in
 * which order, and with what names, keys and flags. Each test makes its own LauncherHome, fills
 * its folders and calls discover() with the user's languages and, where needed, the folders to
 * walk, so the tests share no state. A name is looked for in the bundle's localised tables first,
 * then in its Info.plist, and is taken from the folder when neither has one.
 */
#include "tests/TessraLauncher/Model/LauncherFixtures.h"

#include "TessraBuiltins/MultiApp/Identity/InstanceApplet.h"
#include "TessraCore/Foundation/TessraIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

// The region makes the difference to the list below: a zh-Hans folder scores only 2 against
// zh-Hans-CN, so the exact en wins with 3. With plain zh-Hans the Chinese folder matches exactly.
const std::vector<std::string> kChineseThenEnglish{"zh-Hans-CN", "en"};
// What PreferredLanguages gives for LANGUAGE=zh_CN:en.
const std::vector<std::string> kChinese{"zh-Hans", "en"};

std::vector<std::string> namesOf(const std::vector<DiscoveredApplication>& applications)
{
    std::vector<std::string> names;
    for (const auto& application : applications)
        names.push_back(application.name);
    return names;
}

// Points into the given vector, so the result is good only while that vector lives unchanged.
// Gives the first of several equal names and null when there is none.
const DiscoveredApplication* find(const std::vector<DiscoveredApplication>& applications, std::string_view name)
{
    const auto found = std::ranges::find(applications, name, &DiscoveredApplication::name);
    return found == applications.end() ? nullptr : &*found;
}

// Starts with the byte order mark FF FE, then writes the low byte of each unit before the high
// one: U+5305 becomes 05 53.
std::string utf16LittleEndian(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text)
        bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

// One row of the name table: `make` writes the bundle at the given path, and `expected` is the
// name discovery must give for these languages.
struct NameCase {
    const char* description;
    std::function<void(const fs::path& bundle)> make;
    std::vector<std::string> languages;
    std::string expected;
};

TEST(ApplicationDiscovery, NamesComeInTheLanguageOfTheProgramThenOfTheUser)
{
    // Carries three different names, so the result tells which source won: NotesApp from
    // Info.plist or one of the two tables.
    const auto localisedNotes = [](const fs::path& bundle) {
        makeBundle(bundle, {{"CFBundleIdentifier", "com.example.notes"}, {"CFBundleName", "NotesApp"}});
        writeStrings(bundle / "Contents/Resources", "zh-Hans", "\"CFBundleDisplayName\" = \"备忘录\";");
        writeStrings(bundle / "Contents/Resources", "en", "\"CFBundleDisplayName\" = \"Notes\";");
    };
    // Only the user's languages can name these: no Contents/Info.plist, lproj folders beside it.
    const auto wrapped = [](const fs::path& bundle) {
        // The helper writes into a Contents folder, so the file is moved up one level and the
        // folder, now empty, is removed. The Info.plist holds no name, which leaves the lproj
        // tables and the folder's name as the only sources.
        writeInfoPlist(bundle / "WrappedBundle", {{"CFBundleIdentifier", "com.example.wrapped"}});
        fs::rename(bundle / "WrappedBundle/Contents/Info.plist", bundle / "WrappedBundle/Info.plist");
        fs::remove(bundle / "WrappedBundle/Contents");
    };
    // Each bundle is called Named.app, so an expected "Named" means that no table and no
    // Info.plist gave a name.
    const NameCase cases[] = {
        {"the program's language (zh-Hans) over Info.plist", localisedNotes, kChinese, "备忘录"},
        {"zh-Hans-CN then en: the program speaks English (en scores 3)", localisedNotes, kChineseThenEnglish, "Notes"},
        {"the program's language (en)", localisedNotes, {"en-GB"}, "Notes"},
        {"a language the program has not gives its English", localisedNotes, {"fr"}, "Notes"},
        {"zh-Hans-CN, en with zh-Hans.lproj and en.lproj: en scores 3 over zh-hans's 2",
         [&](const fs::path& bundle) {
             wrapped(bundle);
             writeStrings(bundle, "zh-Hans", "\"CFBundleName\" = \"包\";");
             writeStrings(bundle, "en", "\"CFBundleName\" = \"Wrapped\";");
         },
         kChineseThenEnglish, "Wrapped"},
        {"English.lproj never matches en",
         [&](const fs::path& bundle) {
             wrapped(bundle);
             // "English" scores 0 against en, so its table is not read and the folder's name is
             // used.
             writeStrings(bundle, "English", "\"CFBundleName\" = \"Legacy\";");
         },
         {"en"}, "Named"},
        {"a UTF-16 table",
         [&](const fs::path& bundle) {
             wrapped(bundle);
             // There is no en table here, so the Chinese one is taken with its score of 2 although
             // en is also wanted. The underscore in the folder's name counts as a hyphen.
             writeStrings(bundle / "WrappedBundle", "zh_Hans", utf16LittleEndian(u"\"CFBundleDisplayName\" = \"\u5305\u88C5\";"));
         },
         kChineseThenEnglish, "包装"},
        {"a damaged table falls through to the next folder",
         [&](const fs::path& bundle) {
             wrapped(bundle);
             // The string is never closed, which makes the table unreadable. The search goes on to
             // the tables inside WrappedBundle, whose comment and unquoted key are both accepted.
             writeStrings(bundle, "en", "\"CFBundleName\" = \"Broken");
             writeStrings(bundle / "WrappedBundle", "en", "/* fine */ CFBundleName = \"Inner\";");
         },
         {"en"}, "Inner"},
        {"a damaged table of the program's language falls back to Info.plist",
         [](const fs::path& bundle) {
             makeBundle(bundle, {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleDisplayName", "Tool Pro"}});
             writeStrings(bundle / "Contents/Resources", "en", "\"CFBundleDisplayName\" = ");
         },
         {"en"}, "Tool Pro"},
        {"CFBundleName alone", [](const fs::path& bundle) { makeBundle(bundle, {{"CFBundleName", "Tool"}}); }, {"en"}, "Tool"},
        {"a final .app is dropped",
         [](const fs::path& bundle) { makeBundle(bundle, {{"CFBundleDisplayName", "Shiny.app"}}); }, {"en"}, "Shiny"},
        {"no name at all gives the folder's", [](const fs::path& bundle) { makeBundle(bundle, {}); }, {"en"}, "Named"},
    };
    for (const auto& c : cases) {
        // A new home for each case, so the bundle just made is the only one that can be found.
        const LauncherHome home;
        c.make(home.applications / "Named.app");
        const auto found = home.discover(c.languages);
        ASSERT_EQ(found.size(), 1u) << c.description;
        EXPECT_EQ(found.front().name, c.expected) << c.description;
    }
}

TEST(ApplicationDiscovery, LocalisationScoresFollowTheCodes)
{
    // The first code is the folder's and the second the wanted one. Equal codes score 3, with case
    // and the choice of hyphen or underscore ignored; language and script without the wanted
    // region score 2; the language alone scores 1, and anything else 0.
    EXPECT_EQ(ApplicationDiscovery::localizationScore("en", "en"), 3);
    EXPECT_EQ(ApplicationDiscovery::localizationScore("zh_Hans", "ZH-hans"), 3);
    EXPECT_EQ(ApplicationDiscovery::localizationScore("zh-Hans", "zh-Hans-CN"), 2);
    EXPECT_EQ(ApplicationDiscovery::localizationScore("en-GB", "en"), 1);
    EXPECT_EQ(ApplicationDiscovery::localizationScore("English", "en"), 0);
    EXPECT_EQ(ApplicationDiscovery::localizationScore("zh-Hant", "zh-Hans"), 0) << "another script never pairs";
}

TEST(ApplicationDiscovery, TheWalkStopsBelowThreeFoldersAndTakesABundleFolderAsItself)
{
    const LauncherHome home;
    // Three folders lie above Deep.app, which is as far as the walk goes; the fourth, d, is not
    // entered.
    makeBundle(home.applications / "a/b/c/Deep.app", {{"CFBundleIdentifier", "com.example.deep"}});
    makeBundle(home.applications / "a/b/c/d/TooDeep.app", {{"CFBundleIdentifier", "com.example.toodeep"}});
    // Skipped for the dot at the start of its name.
    makeBundle(home.applications / ".Hidden.app", {{"CFBundleIdentifier", "com.example.hidden"}});
    makeBundle(home.applications / "Outer.app", {{"CFBundleIdentifier", "com.example.outer"}});
    // A bundle is taken as one item and not searched further, so this inner one is never met.
    makeBundle(home.applications / "Outer.app/Contents/Helpers/Inner.app", {{"CFBundleIdentifier", "com.example.inner"}});
    const fs::path single = makeBundle(home.folder / "Elsewhere/Single.APP", {{"CFBundleIdentifier", "com.example.single"}});

    // The order is not alphabetical: Outer, directly in the folder, comes before Deep, three
    // folders down.
    EXPECT_EQ(namesOf(home.discover({"en"}, {home.applications})), (std::vector<std::string>{"Outer", "Deep"}));
    // A folder that is itself a bundle is listed rather than walked. The extension counts in any
    // case and is dropped from the name.
    EXPECT_EQ(namesOf(home.discover({"en"}, {single})), (std::vector<std::string>{"Single"}));
}

TEST(ApplicationDiscovery, EachBundleIsListedOnceByLocationAndByIdentifier)
{
    const LauncherHome home;
    const fs::path system = makeBundle(home.systemApplications / "Calculator.app",
                                       {{"CFBundleIdentifier", "com.example.calculator"}, {"CFBundleName", "Calculator"}});
    fs::create_directories(home.applications);
    // The link and the bundle it leads to resolve to one place, so they give one entry.
    fs::create_symlink(system, home.applications / "Calc Link.app");
    makeBundle(home.applications / "Editor.app", {{"CFBundleIdentifier", "com.example.editor"}, {"CFBundleName", "Editor"}});
    // Shares its identifier with Editor.app, so only the one from the folder walked first is kept,
    // whatever the names say.
    makeBundle(home.userApplications / "Editor Copy.app",
               {{"CFBundleIdentifier", "com.example.editor"}, {"CFBundleName", "Editor Copy"}});
    // Two bundles without an identifier are told apart by their resolved paths, so both stay in
    // spite of the equal name.
    makeBundle(home.applications / "Loose.app", {{"CFBundleName", "Loose"}});
    makeBundle(home.userApplications / "Loose.app", {{"CFBundleName", "Loose"}});

    const auto found = home.discover({"en"});

    EXPECT_EQ(namesOf(found), (std::vector<std::string>{"Calculator", "Editor", "Loose", "Loose"}));
    const auto* calculator = find(found, "Calculator");
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->path, home.applications / "Calc Link.app") << "the link's own location";
    EXPECT_TRUE(calculator->isSystem) << "the target decides";
    EXPECT_EQ(calculator->bundleIdentifier, "com.example.calculator");
    EXPECT_EQ(find(found, "Editor")->path, home.applications / "Editor.app") << "the first folder wins";
    // The home may itself lie behind a link, so the expected key is resolved in the same way.
    const fs::path loose = fs::canonical(home.applications / "Loose.app");
    EXPECT_EQ(found[2].bundleIdentifier, loose.string()) << "no identifier: the canonical path is the key";
    EXPECT_EQ(found[2].declaredBundleIdentifier, "") << "and the real identifier stays empty";
    EXPECT_EQ(found[3].bundleIdentifier, fs::canonical(home.userApplications / "Loose.app").string());
}

TEST(ApplicationDiscovery, LeavesOutTheDockHelperAppletsAndBundlesWithoutAReadableInfoPlist)
{
    const LauncherHome home;
    // The helper is recognised by its whole identifier, the applets below by the start of theirs,
    // whatever follows the prefix.
    makeBundle(home.applications / "Helper.app",
               {{"CFBundleIdentifier", std::string(TessraIdentity::dockHelperBundleIdentifier)}});
    makeBundle(home.userApplications / "Work.app",
               {{"CFBundleIdentifier", std::string(InstanceApplet::kBundleIdentifierPrefix) + "3F2A9C1E"}});
    writeFile(home.applications / "Broken.app/Contents/Info.plist", "<plist><dict><key>x</key>");
    // Well-formed XML, so only its size can exclude it: the name alone fills the limit and the
    // markup around it goes past it.
    writeFile(home.applications / "Huge.app/Contents/Info.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleName</key><string>"
                  + std::string(ApplicationDiscovery::kMaximumFileBytes, 'x') + "</string></dict></plist>");
    // A valid property list, but its root is an array and has no keys to read.
    writeFile(home.applications / "Array.app/Contents/Info.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    fs::create_directories(home.applications / "Empty.app");
    // Shows that the unusable bundles beside it do not end the walk.
    makeBundle(home.applications / "Kept.app", {{"CFBundleIdentifier", "com.example.kept"}});

    EXPECT_EQ(namesOf(home.discover({"en"})), (std::vector<std::string>{"Kept"}));
}

TEST(ApplicationDiscovery, FlagsAndCategoriesComeFromTheBundleAndItsPlace)
{
    const LauncherHome home;
    // The category has to be read from the Info.plist inside WrappedBundle, as there is none under
    // Contents.
    writeInfoPlist(home.applications / "Wrapped.app/WrappedBundle",
                   {{"CFBundleIdentifier", "com.example.wrapped"}, {"CFBundleName", "Wrapped Game"},
                    {"LSApplicationCategoryType", "public.app-category.games"}});
    fs::rename(home.applications / "Wrapped.app/WrappedBundle/Contents/Info.plist",
               home.applications / "Wrapped.app/WrappedBundle/Info.plist");
    makeBundle(home.userApplications / "playcover/Tiles.app",
               {{"CFBundleIdentifier", "com.example.tiles"}, {"LSApplicationCategoryType", ""}});
    // Counts as a system application because of the folder it lies in; nothing in its Info.plist
    // says so.
    makeBundle(home.cryptexApplications / "Browser.app", {{"CFBundleIdentifier", "com.example.browser"}});

    const auto found = home.discover({"en"});

    ASSERT_EQ(namesOf(found), (std::vector<std::string>{"Wrapped Game", "Tiles", "Browser"}));
    EXPECT_EQ(found[0].categoryID, "public.app-category.games");
    EXPECT_FALSE(found[0].isPlayCover);
    EXPECT_FALSE(found[0].isSystem);
    EXPECT_TRUE(found[1].isPlayCover) << "a folder named playcover in any case";
    EXPECT_EQ(found[1].categoryID, std::nullopt) << "an empty category is none";
    EXPECT_TRUE(found[2].isSystem);
    // The folder's name has to match as a whole path component. Any case will do, but a longer
    // name that only contains the word, such as "PlayCover Fan.app", does not count.
    EXPECT_TRUE(ApplicationDiscovery::isPlayCoverPath("/Users/u/Library/Containers/PLAYCOVER/A.app"));
    EXPECT_FALSE(ApplicationDiscovery::isPlayCoverPath("/Users/u/Library/Containers/io.playcover.PlayCover/A.app"));
    EXPECT_FALSE(ApplicationDiscovery::isPlayCoverPath("/Applications/PlayCover Fan.app"));
}

TEST(ApplicationDiscovery, MissingFoldersGiveNothing)
{
    const LauncherHome home;
    // Ends in .app but is an ordinary file. Given as a folder to walk, it yields nothing and
    // raises no error, just like a path that does not exist.
    writeFile(home.applications / "file.app", "not a folder");
    EXPECT_TRUE(home.discover({"en"}, {home.folder / "missing", home.applications / "file.app"}).empty());
}

} // namespace
} // namespace tessra::test
