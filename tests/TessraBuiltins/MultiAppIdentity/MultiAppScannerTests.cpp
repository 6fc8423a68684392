#include "TessraBuiltins/MultiApp/Identity/MultiAppComponentListing.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppScanner.h"
#include "TessraBuiltins/MultiApp/Identity/NameBasedUuid.h"
#include "Platform/Files/UserFolders.h"
#include "Platform/Seals/CodeSeal.h"
#include "TessraCore/Package/Hashing.h"
#include "tests/Support/HostilePropertyLists.h"
#include "tests/TessraBuiltins/MultiAppIdentity/BundleFixtures.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

const std::string kEntitlements = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>com.apple.security.app-sandbox</key><true/>"
                                  "<key>com.apple.security.application-groups</key><array><string>group.example</string></array>"
                                  "<key>keychain-access-groups</key><array><string>TEAM.shared</string></array>"
                                  "</dict></plist>\n";

/// An editor with every kind of nested code unit, plus entries the listing must pass over.
fs::path makeEditor(const fs::path& folder)
{
    const auto bundle = makeApplication(folder, "Editor.app",
                                        {{"CFBundleIdentifier", "com.example.Editor"},
                                         {"CFBundleName", "编辑器"},
                                         {"CFBundleShortVersionString", "2.1"},
                                         {"CFBundleVersion", "210"},
                                         {"CFBundleExecutable", "Editor"},
                                         {"LSMinimumSystemVersion", "13.0"}});
    const fs::path contents = bundle / "Contents";
    for (const char* entry : {"Frameworks/Zeta.framework/Zeta", "Frameworks/Electron Framework.framework/x",
                              "Frameworks/Editor Helper.app/Contents/Info.plist", "Frameworks/.Hidden.framework/x",
                              "Frameworks/Deeper/Inner.framework/x", "Helpers/Agent.app/Contents/Info.plist",
                              "XPCServices/Render.xpc/Contents/Info.plist", "XPCServices/notes.txt",
                              "PlugIns/Share.appex/Contents/Info.plist", "PlugIns/Importer.bundle/Contents/Info.plist",
                              "Extensions/Widget.appex/Contents/Info.plist",
                              "Library/LoginItems/Launcher.app/Contents/Info.plist", "Watch/Watch.app/Contents/Info.plist",
                              "embedded.provisionprofile"})
        writeFile(contents / entry, "x");
    fs::create_symlink("Zeta.framework", contents / "Frameworks/Linked.framework");
    return bundle;
}

TEST(MultiAppScanner, InspectReadsTheBundleItsSealAndItsStructure)
{
    TemporaryDirectory folder;
    const auto bundle = makeEditor(folder.path());
    CodeSeal::sealAdHoc(bundle, "com.example.Editor", kEntitlements);
    fs::create_symlink(bundle, folder / "Link.app");

    const auto app = MultiAppScanner::inspect(FileUrl{folder / "Link.app", true}, false);
    ASSERT_TRUE(app);
    const fs::path resolved = fs::canonical(bundle);
    EXPECT_EQ(app->path, (FileUrl{resolved, true}));
    EXPECT_TRUE(app->path.isDirectory);
    EXPECT_EQ(app->id, NameBasedUuid::make(NameBasedUuid::urlNamespace(), "file://" + resolved.string() + "/"));
    EXPECT_EQ(app->name, "编辑器");
    EXPECT_EQ(app->bundleIdentifier, "com.example.Editor");
    EXPECT_EQ(app->displayVersion(), "2.1 (210)");
    EXPECT_EQ(app->executablePath, (FileUrl{resolved / "Contents/MacOS/Editor", false}));
    EXPECT_EQ(app->minimumSystemVersion, "13.0");
    EXPECT_FALSE(app->executableSHA256);
    EXPECT_EQ(app->adapterID, "electron");

    EXPECT_EQ(app->signature.status, MultiAppSignatureStatus::valid);
    EXPECT_TRUE(app->signature.isAdHoc);
    EXPECT_EQ(app->signature.signingIdentifier, "com.example.Editor");
    EXPECT_FALSE(app->signature.teamIdentifier);
    EXPECT_FALSE(app->teamIdentifier);
    EXPECT_TRUE(app->isSandboxed);

    const auto& structure = app->structure;
    EXPECT_EQ(structure.frameworks, (std::vector<std::string>{"Electron Framework.framework", "Zeta.framework"}));
    EXPECT_EQ(structure.helpers, (std::vector<std::string>{"Agent.app", "Editor Helper.app"}));
    EXPECT_EQ(structure.xpcServices, (std::vector<std::string>{"Render.xpc"}));
    EXPECT_EQ(structure.plugIns, (std::vector<std::string>{"Importer.bundle"}));
    EXPECT_EQ(structure.appExtensions, (std::vector<std::string>{"Share.appex", "Widget.appex"}));
    EXPECT_EQ(structure.loginItems, (std::vector<std::string>{"Launcher.app"}));
    EXPECT_EQ(structure.watchApps, (std::vector<std::string>{"Watch.app"}));
    EXPECT_EQ(structure.appGroups, (std::vector<std::string>{"group.example"}));
    EXPECT_EQ(structure.keychainAccessGroups, (std::vector<std::string>{"TEAM.shared"}));
    EXPECT_EQ(structure.architectures, (std::vector<std::string>{"x86_64"}));
    EXPECT_TRUE(structure.hasProvisioningProfile);
    EXPECT_TRUE(structure.hasElectronFramework);

    const auto deep = MultiAppScanner::inspect(FileUrl{bundle, true}, true);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->executableSHA256, Hashing::sha256HexOfFile(bundle / "Contents/MacOS/Editor"));
    EXPECT_EQ(deep->id, app->id);
}

TEST(MultiAppScanner, ComponentListingGivesRelativePathsGroupedByKind)
{
    TemporaryDirectory folder;
    const auto bundle = makeEditor(folder.path());
    std::vector<std::string> paths;
    for (const auto& component : MultiAppComponentListing::components(bundle))
        paths.push_back(component.kind + " " + component.relativePath);
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "frameworks Contents/Frameworks/Electron Framework.framework",
                         "frameworks Contents/Frameworks/Zeta.framework",
                         "helpers Contents/Helpers/Agent.app",
                         "helpers Contents/Frameworks/Editor Helper.app",
                         "xpcServices Contents/XPCServices/Render.xpc",
                         "plugIns Contents/PlugIns/Importer.bundle",
                         "appExtensions Contents/PlugIns/Share.appex",
                         "appExtensions Contents/Extensions/Widget.appex",
                         "loginItems Contents/Library/LoginItems/Launcher.app",
                         "watchApps Contents/Watch/Watch.app",
                     }));
}

TEST(MultiAppScanner, AFixedFolderReachedThroughALinkIsNotListed)
{
    TemporaryDirectory folder;
    const auto bundle = makeApplication(folder.path(), "A.app", {{"CFBundleIdentifier", "com.example.a"}});
    writeFile(folder / "system/Frameworks/Kit.framework/Kit", "x");
    fs::create_symlink(folder / "system/Frameworks", bundle / "Contents/Frameworks");
    EXPECT_TRUE(MultiAppComponentListing::components(bundle).empty());
}

TEST(MultiAppScanner, SignatureStatusComesFromVerification)
{
    TemporaryDirectory folder;
    const auto sealed = makeApplication(folder / "sealed", "A.app", {{"CFBundleIdentifier", "com.example.a"}});
    CodeSeal::sealAdHoc(sealed, "com.example.a");
    const auto modified = makeApplication(folder / "modified", "A.app", {{"CFBundleIdentifier", "com.example.a"}});
    CodeSeal::sealAdHoc(modified, "com.example.a");
    writeFile(modified / "Contents/Resources/new.txt", "added");
    const auto unsigned_ = makeApplication(folder / "unsigned", "A.app", {{"CFBundleIdentifier", "com.example.a"}});
    TemporaryDirectory emptyTools;

    const struct {
        fs::path bundle;
        std::optional<ToolPaths> tools;
        MultiAppSignatureStatus status;
    } cases[] = {
        {sealed, std::nullopt, MultiAppSignatureStatus::valid},
        {modified, std::nullopt, MultiAppSignatureStatus::invalid},
        {unsigned_, std::nullopt, MultiAppSignatureStatus::notSigned},
        {sealed, ToolPaths(emptyTools.path()), MultiAppSignatureStatus::unknown},
    };
    for (const auto& c : cases) {
        const auto app = MultiAppScanner::inspect(FileUrl{c.bundle, true}, false, c.tools.value_or(ToolPaths()));
        ASSERT_TRUE(app) << c.bundle;
        EXPECT_EQ(app->signature.status, c.status) << c.bundle;
    }
    const auto unsignedApp = MultiAppScanner::inspect(FileUrl{unsigned_, true}, false);
    EXPECT_FALSE(unsignedApp->signature.signingIdentifier);
    EXPECT_FALSE(unsignedApp->isSandboxed);
    EXPECT_TRUE(unsignedApp->structure.architectures.empty()) << "no executable, no architectures";
}

TEST(MultiAppScanner, TeamAndAuthoritiesAreReadFromTheDisplayOutput)
{
    TemporaryDirectory folder;
    TemporaryDirectory tools;
    makeScript(tools.path(), "codesign",
               "if [ \"$1\" = --verify ]; then exit 0; fi\n"
               "printf 'Executable=%s\\nIdentifier=com.example.signed\\nFormat=app bundle\\n' \"$5\" >&2\n"
               "printf 'Authority=Developer ID Application: Example\\nAuthority=Example CA\\n' >&2\n"
               "cat \"$TEAM_FILE\" >&2\n");
    const auto bundle = makeApplication(folder.path(), "S.app", {{"CFBundleIdentifier", "com.example.signed"}});
    const struct {
        const char* teamLine;
        std::optional<std::string> team;
    } cases[] = {
        {"TeamIdentifier=ABCDE12345\n", "ABCDE12345"},
        {"TeamIdentifier=not set\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        writeFile(folder / "team.txt", c.teamLine);
        ::setenv("TEAM_FILE", (folder / "team.txt").c_str(), 1);
        const auto app = MultiAppScanner::inspect(FileUrl{bundle, true}, false, ToolPaths(tools.path()));
        ::unsetenv("TEAM_FILE");
        ASSERT_TRUE(app);
        EXPECT_EQ(app->signature.teamIdentifier, c.team) << c.teamLine;
        EXPECT_EQ(app->teamIdentifier, c.team) << c.teamLine;
        EXPECT_EQ(app->signature.authorities,
                  (std::vector<std::string>{"Developer ID Application: Example", "Example CA"}));
        EXPECT_EQ(app->signature.signingIdentifier, "com.example.signed");
        EXPECT_FALSE(app->signature.isAdHoc);
        EXPECT_EQ(app->signature.status, MultiAppSignatureStatus::valid);
    }
}

TEST(MultiAppScanner, ABundleWithoutAUsableIdentifierIsNotRead)
{
    TemporaryDirectory folder;
    fs::create_directories(folder / "NoPlist.app/Contents");
    writeFile(folder / "Broken.app/Contents/Info.plist", "not a property list");
    writeFile(folder / "Array.app/Contents/Info.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>");
    makeApplication(folder.path(), "NoId.app", {{"CFBundleName", "NoId"}});
    writeFile(folder / "NumberId.app/Contents/Info.plist",
              plistText({}, "<key>CFBundleIdentifier</key><integer>7</integer>\n"));
    for (const char* identifier : {"", ".", "..", "com/example", "a\\b", "tab\there"})
        makeApplication(folder.path(), std::string("Id") + std::to_string(std::string(identifier).size()) + ".app",
                        {{"CFBundleIdentifier", identifier}});
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(MultiAppScanner::inspect(FileUrl{entry.path(), true}, false)) << entry.path();
    EXPECT_FALSE(MultiAppScanner::inspect(FileUrl{folder / "Missing.app", true}, false));
}

TEST(MultiAppScanner, NamesComeFromDisplayNameBundleNameOrFileName)
{
    TemporaryDirectory folder;
    const struct {
        const char* file;
        std::map<std::string, std::string> info;
        const char* name;
    } cases[] = {
        {"A.app", {{"CFBundleDisplayName", "显示名"}, {"CFBundleName", "Bundle"}}, "显示名"},
        {"B.app", {{"CFBundleDisplayName", ""}, {"CFBundleName", "Bundle"}}, "Bundle"},
        {"C.app", {{"CFBundleName", "Tool.app"}}, "Tool"},
        {"Plain Name.app", {}, "Plain Name"},
        {"Twice.app.app", {}, "Twice"},
        {"Upper.APP", {}, "Upper"},
    };
    for (const auto& c : cases) {
        auto info = c.info;
        info["CFBundleIdentifier"] = std::string("com.example.") + c.file[0];
        const auto app = MultiAppScanner::inspect(FileUrl{makeApplication(folder.path(), c.file, info), true}, false);
        ASSERT_TRUE(app) << c.file;
        EXPECT_EQ(app->name, c.name) << c.file;
    }
}

TEST(MultiAppScanner, AnExecutableNameThatIsNoSinglePathComponentGivesNoExecutable)
{
    TemporaryDirectory folder;
    const auto bundle = makeApplication(folder.path(), "A.app",
                                        {{"CFBundleIdentifier", "com.example.a"}, {"CFBundleExecutable", "../../../x"}});
    const auto app = MultiAppScanner::inspect(FileUrl{bundle, true}, true);
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->executablePath);
    EXPECT_FALSE(app->executableSHA256);
}

TEST(MultiAppScanner, ScanFindsEachBundleOnceInApplicationOrder)
{
    TemporaryDirectory folder;
    const fs::path apps = folder / "Applications";
    makeApplication(apps, "App 10.app", {{"CFBundleIdentifier", "com.example.ten"}});
    makeApplication(apps / "Tools", "App 2.app", {{"CFBundleIdentifier", "com.example.two"}});
    makeApplication(apps / "a/b", "Deep.app", {{"CFBundleIdentifier", "com.example.deep"}});
    makeApplication(apps / "a/b/c/d", "TooDeep.app", {{"CFBundleIdentifier", "com.example.toodeep"}});
    makeApplication(apps / ".hidden", "Hidden.app", {{"CFBundleIdentifier", "com.example.hidden"}});
    makeApplication(apps / "App 10.app/Contents/Helpers", "Inner.app", {{"CFBundleIdentifier", "com.example.inner"}});
    makeApplication(apps, "Same B.app", {{"CFBundleIdentifier", "com.example.b"}, {"CFBundleName", "Same"}});
    makeApplication(apps, "Same A.app", {{"CFBundleIdentifier", "com.example.a"}, {"CFBundleName", "Same"}});
    makeApplication(apps, "Unreadable.app", {{"CFBundleName", "no identifier"}});
    makeApplication(folder / "other", "Linked.app", {{"CFBundleIdentifier", "com.example.linked"}});
    fs::create_symlink(folder / "other", apps / "OtherFolder");
    fs::create_symlink(apps / "App 10.app", apps / "Alias.app");
    writeFile(apps / "notes.txt", "x");

    const auto found = MultiAppScanner::scan({FileUrl{apps, true}, FileUrl{folder / "other", true},
                                              FileUrl{apps / "Tools/App 2.app", true}, FileUrl{folder / "none", true}});
    std::vector<std::string> identifiers;
    for (const auto& app : found)
        identifiers.push_back(app.bundleIdentifier);
    EXPECT_EQ(identifiers, (std::vector<std::string>{"com.example.two", "com.example.ten", "com.example.deep",
                                                     "com.example.linked", "com.example.a", "com.example.b"}));
    for (const auto& app : found)
        EXPECT_FALSE(app.executableSHA256);
}

TEST(MultiAppScanner, ABundleWhoseInfoHoldsANulByteIsPassedOverAndTheOthersListed)
{
    TemporaryDirectory folder;
    const fs::path apps = folder / "Applications";
    makeApplication(apps, "Before.app", {{"CFBundleIdentifier", "com.example.before"}});
    makeApplication(apps, "Zulu.app", {{"CFBundleIdentifier", "com.example.zulu"}});
    int index = 0;
    for (const auto& [name, bytes] : propertyListsHoldingNul())
        writeFile(apps / ("Hostile " + std::to_string(++index) + ".app/Contents/Info.plist"), bytes);

    const auto found = MultiAppScanner::scan({FileUrl{apps, true}});
    std::vector<std::string> identifiers;
    for (const auto& app : found)
        identifiers.push_back(app.bundleIdentifier);
    EXPECT_EQ(identifiers, (std::vector<std::string>{"com.example.before", "com.example.zulu"}));
    EXPECT_FALSE(MultiAppScanner::inspect(FileUrl{apps / "Hostile 1.app", true}, true));
}

TEST(MultiAppScanner, ABundleGivenWithAFinalSlashOrDotsIsThatOneBundle)
{
    TemporaryDirectory folder;
    makeApplication(folder.path(), "Only.app", {{"CFBundleIdentifier", "com.example.only"}});
    makeApplication(folder / "Only.app/Contents/Helpers", "Inner.app", {{"CFBundleIdentifier", "com.example.inner"}});
    for (const fs::path& given : {folder / "Only.app/", folder / "Only.app/Contents/.."}) {
        const auto found = MultiAppScanner::scan({FileUrl{given, true}});
        ASSERT_EQ(found.size(), 1u) << given;
        EXPECT_EQ(found.front().bundleIdentifier, "com.example.only") << given;
    }
}

TEST(MultiAppScanner, ResolveMatchesByPathIdentifierOrName)
{
    TemporaryDirectory folder;
    const auto editor = makeApplication(folder.path(), "Editor.app",
                                        {{"CFBundleIdentifier", "com.example.Editor"}, {"CFBundleName", "Text Editor"}});
    const auto viewer = makeApplication(folder.path(), "Viewer.app",
                                        {{"CFBundleIdentifier", "com.example.viewer"}, {"CFBundleName", "ÉDITEUR"}});
    fs::create_symlink(editor, folder / "Shortcut.app");
    const auto apps = MultiAppScanner::scan({FileUrl{folder.path(), true}});
    ASSERT_EQ(apps.size(), 2U);

    const struct {
        std::string target;
        const char* identifier;
    } cases[] = {
        {(folder / "Shortcut.app").string(), "com.example.Editor"},
        {(folder / "Viewer.app/").string(), "com.example.viewer"},
        {(folder / "x/../Editor.app").string(), "com.example.Editor"},
        {"  COM.EXAMPLE.EDITOR\n", "com.example.Editor"},
        {"text editor", "com.example.Editor"},
        {"éditeur", "com.example.viewer"},
        {"edit", "com.example.Editor"},
        {"VIEW", ""},
        {"", ""},
        {" \t\n", ""},
        {(folder / "Missing.app").string(), ""},
        {"~/nothing-here.app", ""},
    };
    for (const auto& c : cases) {
        const auto match = MultiAppScanner::resolve(c.target, apps);
        EXPECT_EQ(match ? match->bundleIdentifier : "", c.identifier) << c.target;
    }
}

TEST(MultiAppScanner, ResolveExpandsTheTildeToTheHomeFolder)
{
    // The test run's home folder is private to it.
    const fs::path home = UserFolders::homeDirectory();
    const std::string name = "resolve-" + Uuid::random().text();
    makeApplication(home / name, "Home.app", {{"CFBundleIdentifier", "com.example.home"}});
    const auto apps = MultiAppScanner::scan({FileUrl{home / name, true}});
    const auto match = MultiAppScanner::resolve("~/" + name + "/Home.app", apps);
    fs::remove_all(home / name);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->bundleIdentifier, "com.example.home");
}

TEST(NameBasedUuid, MatchesTheVersion5Vectors)
{
    const struct {
        const char* name;
        const char* uuid;
    } cases[] = {
        {"http://python.org/", "4C565F0D-3F5A-5890-B41B-20CF47701C5E"},
        {"file:///Applications/Editor.app/", "3FE18CC6-EB83-5E57-9399-C6EABB7CFC09"},
        {"", "1B4DB7EB-4057-5DDF-91E0-36DEC72071F5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameBasedUuid::make(NameBasedUuid::urlNamespace(), c.name).text(), c.uuid) << c.name;
}

} // namespace
} // namespace tessra::test
