#include "Platform/Bundle/PropertyList.h"
#include "Platform/Seals/CodeSeal.h"
#include "Platform/Seals/SigningIdentity.h"
#include "Platform/ToolRunner.h"
#include "tests/Support/SealFixture.h"
#include "tests/Support/ScopedUserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEntitlements = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                                      "<key>application-identifier</key><string>TEAM.com.example.app</string>"
                                      "</dict></plist>\n";

ToolRunner::Result run(const char* tool, const std::vector<std::string>& arguments,
                       const std::optional<fs::path>& workingDirectory = std::nullopt)
{
    ToolRunner::Options options;
    options.workingDirectory = workingDirectory;
    options.timeout = std::chrono::milliseconds{20000};
    return ToolRunner().run(tool, arguments, options);
}

ToolRunner::Result findIdentity()
{
    return run("/usr/bin/security", {"find-identity", "-v", "-p", "codesigning"});
}

fs::path makeApplication(const fs::path& folder, const std::string& identifier)
{
    const fs::path bundle = test::SealFixture::makeBundle(folder);
    test::writeFile(bundle / "Contents/Info.plist",
                    "<plist><dict><key>CFBundleExecutable</key><string>App</string>"
                    "<key>CFBundleIdentifier</key><string>" + identifier + "</string></dict></plist>\n");
    return bundle;
}

TEST(SecurityStandIn, ListsTheIdentitiesThatDecodeAndCountsThem)
{
    const test::ScopedUserFolders home;
    auto empty = findIdentity();
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.standardOutput, "     0 valid identities found\n");

    const test::SealFixture first;
    test::SealFixture second;
    second.signerName = "Second Signer";
    second.certificate = SealCertificate::issue({second.team, second.signerName, second.signerKey.publicKey()},
                                                second.anchorKey);
    const SigningIdentity a(first.signerKey, first.certificate);
    const SigningIdentity b(second.signerKey, second.certificate);
    a.write(SigningIdentity::folder() / "1.json");
    b.write(SigningIdentity::folder() / "2.json");
    test::writeFile(SigningIdentity::folder() / "3.json", "{\"name\": \"broken\"}");

    const auto listed = findIdentity();
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.standardOutput, "  1) " + a.fingerprint() + " \"Tessra Test Signer\"\n"
                                     "  2) " + b.fingerprint() + " \"Second Signer\"\n"
                                     "     2 valid identities found\n");
    EXPECT_NE(listed.standardError.find("3.json"), std::string::npos);

    EXPECT_EQ(run("/usr/bin/security", {"find-identity", "-p", "codesigning"}).status, 1);
}

TEST(CodesignStandIn, SignsAdHocUnderTheBundleIdentifierWithTheEntitlementsBytes)
{
    test::TemporaryDirectory folder;
    const fs::path bundle = makeApplication(folder.path(), "com.example.app");
    test::writeFile(folder / "entitlements.plist", kEntitlements);

    EXPECT_EQ(run("/usr/bin/codesign", {"--force", "--sign", "-", "--entitlements", (folder / "entitlements.plist").string(),
                                        bundle.string()}).status, 0);
    const SealCheck check = CodeSeal::check(bundle, SealAnchors());
    EXPECT_TRUE(check.valid());
    EXPECT_TRUE(check.adHoc);
    EXPECT_EQ(check.identifier, "com.example.app");
    EXPECT_EQ(check.entitlements, kEntitlements);
    EXPECT_EQ(run("/usr/bin/codesign", {"--verify", "--deep", "--strict", bundle.string()}).status, 0);

    // Signing again replaces the seal: a changed file is sealed anew.
    test::writeFile(bundle / "Contents/Resources/readme.txt", "changed");
    EXPECT_EQ(run("/usr/bin/codesign", {"--force", "--sign", "-", bundle.string()}).status, 0);
    EXPECT_TRUE(CodeSeal::check(bundle, SealAnchors()).valid());
    EXPECT_EQ(CodeSeal::check(bundle, SealAnchors()).entitlements, std::nullopt);
}

TEST(CodesignStandIn, SignsForANamedIdentityThatTheBuildsAnchorsDoNotTrust)
{
    const test::ScopedUserFolders home;
    test::TemporaryDirectory folder;
    const test::SealFixture seal;
    SigningIdentity(seal.signerKey, seal.certificate).write(SigningIdentity::folder() / "test.json");
    const fs::path bundle = makeApplication(folder.path(), "com.example.app");

    const auto signing = run("/usr/bin/codesign", {"--force", "--sign", seal.signerName, bundle.string()});
    EXPECT_EQ(signing.status, 0) << signing.standardError;
    const SealCheck underTestAnchor = CodeSeal::check(bundle, seal.anchors);
    EXPECT_TRUE(underTestAnchor.valid());
    EXPECT_EQ(underTestAnchor.teamIdentifier, seal.team);
    // The test anchor is not compiled in: the stand-in's own check refuses the signer.
    EXPECT_EQ(run("/usr/bin/codesign", {"--verify", bundle.string()}).status, 1);
}

TEST(CodesignStandIn, AnUnknownIdentityOrUnreadableEntitlementsWriteNoSeal)
{
    const test::ScopedUserFolders home;
    test::TemporaryDirectory folder;
    const fs::path bundle = makeApplication(folder.path(), "com.example.app");
    test::writeFile(SigningIdentity::folder() / "broken.json", "{}");
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--force", "--sign", "Nobody", bundle.string()},
         "error: The specified item could not be found in the keychain.\n"},
        {{"--force", "--sign", "-", "--entitlements", (folder / "missing.plist").string(), bundle.string()},
         (folder / "missing.plist").string() + ": cannot read entitlement data: No such file or directory\n"},
        {{"--sign", "-", bundle.string()}, ""},
    };
    for (const auto& c : cases) {
        const auto result = run("/usr/bin/codesign", c.arguments);
        EXPECT_EQ(result.status, 1);
        if (!c.message.empty()) {
            EXPECT_EQ(result.standardError, c.message);
        }
        EXPECT_FALSE(fs::exists(bundle / "Contents/_CodeSignature"));
    }
}

TEST(CodesignStandIn, RefusesASealFolderThatIsALink)
{
    test::TemporaryDirectory folder;
    const fs::path bundle = makeApplication(folder / "copy", "com.example.app");
    fs::create_directories(folder / "outside");
    fs::create_symlink(folder / "outside", bundle / "Contents/_CodeSignature");
    EXPECT_EQ(run("/usr/bin/codesign", {"--force", "--sign", "-", bundle.string()}).status, 1);
    EXPECT_TRUE(fs::is_empty(folder / "outside"));
}

TEST(LsregisterStandIn, AcceptsOnlyARegistration)
{
    const char* tool = "/System/Library/Frameworks/CoreServices.framework/Frameworks/LaunchServices.framework/Support/lsregister";
    EXPECT_EQ(run(tool, {"-f", "/nowhere/App.app"}).status, 0);
    EXPECT_EQ(run(tool, {"-u", "/nowhere/App.app"}).status, 1);
    EXPECT_EQ(run(tool, {}).status, 1);
}

/// The fixed script of the Dock helper applet, as that applet writes it.
std::string dockHelperScript(const std::string& launcherPath)
{
    return "on run\n"
           "    -- 用 URL 唤起独立启动台进程：由它自己决定显示还是收起，主应用不参与。\n"
           "    try\n"
           "        do shell script \"open \" & quoted form of \"tessra-launcher://toggle\"\n"
           "    on error\n"
           "        try\n"
           "            do shell script \"open \" & quoted form of \"" + launcherPath + "\"\n"
           "        end try\n"
           "    end try\n"
           "end run";
}

TEST(OsacompileStandIn, LaysOutAnAppletThatRunsItsScript)
{
    test::TemporaryDirectory folder;
    const std::string source = "on run\n"
                               "do shell script \"echo \" & quoted form of \"ran $(touch x)\" & \" > ran.txt\"\n"
                               "end run\n";
    test::writeFile(folder / "main.applescript", source);
    const fs::path applet = folder / "Apps/我的 Applet.app";
    fs::create_directories(applet.parent_path());
    const auto compiled = run("/usr/bin/osacompile", {"-o", applet.string(), (folder / "main.applescript").string()});
    ASSERT_EQ(compiled.status, 0) << compiled.standardError;

    const auto info = PropertyList::parse(test::readFile(applet / "Contents/Info.plist"));
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, nlohmann::json({{"CFBundleExecutable", "applet"},
                                     {"CFBundleIconFile", "applet"},
                                     {"CFBundleIdentifier", "com.apple.ScriptEditor.id.我的 Applet"},
                                     {"CFBundleName", "我的 Applet"},
                                     {"CFBundlePackageType", "APPL"}}));
    EXPECT_EQ(test::readFile(applet / "Contents/Resources/Scripts/main.scpt"), source);
    EXPECT_EQ(test::readFile(applet / "Contents/Resources/applet.icns").substr(0, 4), "icns");
    struct stat mode {};
    ASSERT_EQ(::stat((applet / "Contents/MacOS/applet").c_str(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 0777, 0755u);

    test::TemporaryDirectory work;
    const auto started = run((applet / "Contents/MacOS/applet").c_str(), {}, work.path());
    EXPECT_EQ(started.status, 0) << started.standardError;
    EXPECT_EQ(test::readFile(work / "ran.txt"), "ran $(touch x)\n");
    EXPECT_FALSE(fs::exists(work / "x"));
}

TEST(OsacompileStandIn, ScriptsOutsideTheLanguageAndTakenNamesLeaveNothing)
{
    test::TemporaryDirectory folder;
    const fs::path taken = folder / "Taken.app";
    test::writeFile(taken / "Contents/Info.plist", "foreign");
    const struct {
        std::string source;
        fs::path applet;
        std::string errorStart;
    } cases[] = {
        {"do shell script $(whoami)", folder / "Bad.app", "syntax error: "},
        {"on run\ndisplay dialog \"hi\"\nend run", folder / "Dialog.app", "syntax error: "},
        {"on run\ndo shell script \"true\"", folder / "Open.app", "syntax error: "},
        {"do shell script \"true\"", taken, "osacompile: "},
    };
    for (const auto& c : cases) {
        test::writeFile(folder / "script.applescript", c.source);
        const auto result = run("/usr/bin/osacompile", {"-o", c.applet.string(), (folder / "script.applescript").string()});
        EXPECT_EQ(result.status, 1) << c.source;
        EXPECT_TRUE(result.standardError.starts_with(c.errorStart)) << result.standardError;
    }
    EXPECT_EQ(test::readFile(taken / "Contents/Info.plist"), "foreign");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<std::string>{"Taken.app", "script.applescript"}));
}

TEST(OsacompileStandIn, CompilesTheDockHelpersFixedScript)
{
    test::TemporaryDirectory folder;
    test::writeFile(folder / "helper.applescript", dockHelperScript("/Apps/Tessra \\\"q\\\".app"));
    const auto result = run("/usr/bin/osacompile", {"-o", (folder / "Tessra 启动台.app").string(),
                                                    (folder / "helper.applescript").string()});
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_TRUE(fs::exists(folder / "Tessra 启动台.app/Contents/MacOS/applet"));
}

} // namespace
} // namespace tessra
