#include "Platform/Bundle/PropertyList.h"
#include "Platform/ToolRunner.h"
#include "TessraBuiltins/MultiApp/Identity/InstanceApplet.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/TessraBuiltins/MultiAppIdentity/IdentityFixtures.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

const Uuid kInstance = *Uuid::parse("3F2A9C1E-0B4D-4C5E-8F60-123456789ABC");
const Uuid kOther = *Uuid::parse("00000000-1111-4222-8333-444444444444");

MultiAppInstance instanceNamed(const std::string& name, const fs::path& application, const Uuid& id = kInstance)
{
    MultiAppInstance instance;
    instance.id = id;
    instance.name = name;
    instance.applicationPath = FileUrl{application, true};
    return instance;
}

/// An application whose executable notes each start in `started`.
fs::path makeStartable(const fs::path& folder, const std::string& fileName, const fs::path& started)
{
    const fs::path bundle = folder / fileName;
    writeFile(bundle / "Contents/Info.plist",
              plistText({{"CFBundleIdentifier", "com.example.foo"}, {"CFBundleIconFile", "Foo"}}));
    writeFile(bundle / "Contents/Resources/Foo.icns", "foo icon");
    makeScript(bundle / "Contents/MacOS", "Foo", "printf '%s\\n' \"$@\" >> '" + started.string() + "'\n");
    return bundle;
}

/// A bundle in ~/Applications with the marker of `id` and the given identifier.
fs::path makeMarked(const std::string& fileName, const Uuid& id, const std::string& identifier)
{
    const fs::path bundle = InstanceApplet::applicationsFolder() / fileName;
    writeFile(bundle / "Contents/Info.plist", plistText({{"CFBundleIdentifier", identifier}}));
    writeFile(bundle / "Contents/Resources/tessra-instance.json",
              "{\"createdAt\": \"2024-01-01T00:00:00Z\", \"instanceID\": \"" + id.text() + "\", \"instanceName\": \"x\"}");
    return bundle;
}

std::vector<std::string> applicationsEntries()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(InstanceApplet::applicationsFolder(), error))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

TEST(InstanceApplet, SanitisesTheFileName)
{
    const struct {
        std::string name;
        std::string fileName;
    } cases[] = {
        {"Foo 2", "Foo 2.app"},
        {"Work/Home:Test", "Work-Home-Test.app"},
        {"  ..hidden  ", "hidden.app"},
        {"../../Library/evil", "-..-Library-evil.app"},
        {"a\nb\tc\x7f", "a-b-c-.app"},
        {"", "Tessra 实例.app"},
        {".", "Tessra 实例.app"},
        {"..", "Tessra 实例.app"},
        {" . ", "Tessra 实例.app"},
        {"微信 工作", "微信 工作.app"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstanceApplet::fileName(c.name), c.fileName) << c.name;
}

TEST(InstanceApplet, TheScriptQuotesEveryElement)
{
    EXPECT_EQ(InstanceApplet::script({"/usr/bin/open", "-n", "a \"b\" \\c\nd"}),
              "on run\n"
              "do shell script (quoted form of \"/usr/bin/open\") & \" \" & (quoted form of \"-n\") & \" \" & "
              "(quoted form of \"a \\\"b\\\" \\\\c\\nd\")\n"
              "end run\n");
}

TEST(InstanceApplet, StartsTheInstanceWithAHostilePathAsOneLiteralArgument)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const fs::path started = folder / "started.txt";
    const fs::path application = makeStartable(folder.path(), "Foo \"q\" 'x' $(touch x); `touch y`.app", started);
    const std::string argument = "--user-data-dir=" + (folder / "Data $(touch x)").string();

    const FileUrl applet = InstanceApplet::add(instanceNamed("Foo 2", application),
                                               {(application / "Contents/MacOS/Foo").string(), argument});
    EXPECT_EQ(applet, (FileUrl{InstanceApplet::applicationsFolder() / "Foo 2.app", true}));
    EXPECT_TRUE(applet.isDirectory);

    const auto info = PropertyList::parse(readFile(applet.path / "Contents/Info.plist"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->at("CFBundleIdentifier"), "cn.tessra.plugin.multiapp.launcher.3F2A9C1E-0B4D-4C5E-8F60-123456789ABC");
    EXPECT_EQ(info->at("CFBundleName"), "Foo 2");
    EXPECT_EQ(info->at("CFBundleDisplayName"), "Foo 2");
    EXPECT_EQ(readFile(applet.path / "Contents/Resources/applet.icns"), "foo icon");
    const Json marker = JSONCoding::parse(readFile(applet.path / "Contents/Resources/tessra-instance.json"));
    EXPECT_EQ(marker.at("instanceID"), kInstance.text());
    EXPECT_EQ(marker.at("instanceName"), "Foo 2");
    EXPECT_TRUE(marker.at("createdAt").is_string());
    EXPECT_EQ(ToolRunner().run("/usr/bin/codesign", {"--verify", applet.path.string()}).status, 0);

    TemporaryDirectory work;
    ToolRunner::Options options;
    options.workingDirectory = work.path();
    const auto run = ToolRunner().run((applet.path / "Contents/MacOS/applet").string(), {}, options);
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(readFile(started), argument + "\n");
    for (const fs::path& place : {work.path(), folder.path(), InstanceApplet::applicationsFolder()}) {
        EXPECT_FALSE(fs::exists(place / "x")) << place;
        EXPECT_FALSE(fs::exists(place / "y")) << place;
    }
}

TEST(InstanceApplet, KeepsForeignBundlesAndReplacesOnlyItsOwnApplet)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const fs::path application = makeStartable(folder.path(), "Foo.app", folder / "started.txt");
    writeFile(InstanceApplet::applicationsFolder() / "Foo.app/Contents/Info.plist", "foreign");
    const fs::path hostile = home.home / "Library/evil.app";

    const auto first = InstanceApplet::add(instanceNamed("Foo", application), {"/usr/bin/true"});
    EXPECT_EQ(first.path.filename(), "Foo 2.app");
    const auto again = InstanceApplet::add(instanceNamed("Foo", application), {"/usr/bin/true"});
    EXPECT_EQ(again.path.filename(), "Foo 2.app");
    const auto named = InstanceApplet::add(instanceNamed("../../Library/evil", application, kOther), {"/usr/bin/true"});
    EXPECT_EQ(named.path.parent_path(), InstanceApplet::applicationsFolder());

    EXPECT_EQ(readFile(InstanceApplet::applicationsFolder() / "Foo.app/Contents/Info.plist"), "foreign");
    EXPECT_FALSE(fs::exists(hostile));
    EXPECT_EQ(applicationsEntries(), (std::vector<std::string>{"-..-Library-evil.app", "Foo 2.app", "Foo.app"}));
}

TEST(InstanceApplet, RemovesOnlyBundlesWithTheMarkerAndThePrefix)
{
    const ScopedUserFolders home;
    InstanceApplet::remove(kInstance); // no Applications folder: nothing to do
    const std::string prefix(InstanceApplet::kBundleIdentifierPrefix);
    makeMarked("Mine.app", kInstance, prefix + kInstance.text());
    makeMarked("Also Mine.app", kInstance, prefix + "anything");
    makeMarked("No Prefix.app", kInstance, "com.example.lookalike");
    makeMarked("Other Instance.app", kOther, prefix + kOther.text());
    makeMarked("Not A Bundle", kInstance, prefix + kInstance.text());
    TemporaryDirectory outside;
    fs::create_directory_symlink(InstanceApplet::applicationsFolder() / "Mine.app", outside / "Mine.app");
    fs::create_directory_symlink(outside / "Mine.app", InstanceApplet::applicationsFolder() / "Link.app");

    InstanceApplet::remove(kInstance);
    EXPECT_EQ(applicationsEntries(),
              (std::vector<std::string>{"Link.app", "No Prefix.app", "Not A Bundle", "Other Instance.app"}));
    const auto before = applicationsEntries();
    InstanceApplet::remove(kInstance);
    EXPECT_EQ(applicationsEntries(), before);
}

TEST(InstanceApplet, AFailedBuildLeavesNothingInApplications)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const fs::path application = makeStartable(folder.path(), "Foo.app", folder / "started.txt");
    const std::string layOut = "mkdir -p \"$2/Contents/MacOS\"\n";
    const struct {
        const char* name;
        std::map<std::string, std::string> tools;
        MultiAppError error;
    } cases[] = {
        {"compile fails", {{"osacompile", "echo 'syntax error: no' >&2\nexit 1\n"}},
         MultiAppError::operationFailed("无法生成启动台启动器（osacompile 失败）。")},
        {"compile half done", {{"osacompile", layOut + "exit 1\n"}},
         MultiAppError::operationFailed("无法生成启动台启动器（osacompile 失败）。")},
        {"no dictionary", {{"osacompile", layOut + "echo '<plist><array/></plist>' > \"$2/Contents/Info.plist\"\n"}},
         MultiAppError::operationFailed("无法读取启动器 Info.plist。")},
        {"signing fails", {{"codesign", "exit 1\n"}}, MultiAppError::signingFailed("启动台启动器重新签名失败。")},
    };
    for (const auto& c : cases) {
        const ToolPaths tools = toolsWith(folder / "tools" / c.name, c.tools);
        try {
            (void)InstanceApplet::add(instanceNamed("Foo", application), {"/usr/bin/true"}, tools);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const MultiAppError& error) {
            EXPECT_EQ(error, c.error) << c.name << ": " << error.what();
        }
        EXPECT_EQ(applicationsEntries(), std::vector<std::string>{}) << c.name;
    }
}

} // namespace
} // namespace tessra::test
