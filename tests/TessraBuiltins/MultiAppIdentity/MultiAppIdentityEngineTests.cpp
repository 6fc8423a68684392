#include "Platform/Bundle/PropertyList.h"
#include "Platform/Seals/CodeSeal.h"
#include "Platform/Seals/SigningIdentity.h"
#include "Platform/ToolRunner.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppIdentityEngine.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppScanner.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "tests/Support/SealFixture.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/TessraBuiltins/MultiAppIdentity/IdentityFixtures.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

const Uuid kInstance = *Uuid::parse("3f2a9c1e-0b4d-4c5e-8f60-123456789abc");
const std::string kTarget = "com.example.foo.tessra.3F2A9C1E";
const std::string kEntitlements = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>application-identifier</key><string>TEAMID.com.example.foo</string>"
                                  "<key>com.apple.developer.team-identifier</key><string>TEAMID</string>"
                                  "</dict></plist>\n";

std::string infoPlist(const std::string& identifier, const std::string& extra = {})
{
    return plistText({{"CFBundleIdentifier", identifier}, {"CFBundleExecutable", "Run"}}, extra);
}

void addUnit(const fs::path& unit, const std::string& plistPath, const std::string& identifier)
{
    writeFile(unit / plistPath, infoPlist(identifier));
    makeScript(unit / "Contents/MacOS", "Run", "exit 0\n");
}

/// Foo.app: a helper with a profile of its own, an extension, a login item, a framework
/// of another maker, a profile, a date and data in its Info.plist; sealed ad hoc with
/// entitlements, as a signed download would be.
fs::path makeFoo(const fs::path& folder)
{
    const fs::path bundle = folder / "Foo.app";
    writeFile(bundle / "Contents/Info.plist",
              infoPlist("com.example.foo", "<key>CFBundleIconName</key><string>AppIcon</string>\n"
                                           "<key>Built</key><date>2024-01-02T03:04:05Z</date>\n"
                                           "<key>Blob</key><data>AAEC/w==</data>\n"));
    makeScript(bundle / "Contents/MacOS", "Run", "exit 0\n");
    addUnit(bundle / "Contents/Helpers/Foo Helper.app", "Contents/Info.plist", "com.example.foo.helper");
    writeFile(bundle / "Contents/Helpers/Foo Helper.app/Contents/embedded.provisionprofile", "helper profile");
    addUnit(bundle / "Contents/PlugIns/Share.appex", "Contents/Info.plist", "com.example.foo.share");
    addUnit(bundle / "Contents/Library/LoginItems/Login.app", "Contents/Info.plist", "com.example.foo.login");
    writeFile(bundle / "Contents/Frameworks/Kit.framework/Resources/Info.plist", infoPlist("org.thirdparty.kit"));
    writeFile(bundle / "Contents/embedded.provisionprofile", "profile");
    for (const char* unit : {"Contents/Helpers/Foo Helper.app", "Contents/PlugIns/Share.appex",
                             "Contents/Library/LoginItems/Login.app", "Contents/Frameworks/Kit.framework"})
        CodeSeal::sealAdHoc(bundle / unit, "unit");
    CodeSeal::sealAdHoc(bundle, "com.example.foo", kEntitlements);
    return bundle;
}

MultiAppApplication inspected(const fs::path& bundle)
{
    auto application = MultiAppScanner::inspect(FileUrl{bundle, true}, false);
    EXPECT_TRUE(application);
    return application.value_or(MultiAppApplication{});
}

std::string identifierAt(const fs::path& plist)
{
    const auto info = PropertyList::parse(readFile(plist));
    return info && info->contains("CFBundleIdentifier") ? info->at("CFBundleIdentifier").get<std::string>() : "";
}

/// The identifiers of the copy: the main bundle's and each unit's.
std::map<std::string, std::string> identifiers(const fs::path& bundle)
{
    return {
        {"main", identifierAt(bundle / "Contents/Info.plist")},
        {"helper", identifierAt(bundle / "Contents/Helpers/Foo Helper.app/Contents/Info.plist")},
        {"share", identifierAt(bundle / "Contents/PlugIns/Share.appex/Contents/Info.plist")},
        {"login", identifierAt(bundle / "Contents/Library/LoginItems/Login.app/Contents/Info.plist")},
        {"kit", identifierAt(bundle / "Contents/Frameworks/Kit.framework/Resources/Info.plist")},
    };
}

const std::map<std::string, std::string> kRenamed = {
    {"main", kTarget},
    {"helper", kTarget + ".helper"},
    {"share", kTarget + ".share"},
    {"login", kTarget + ".login"},
    {"kit", "org.thirdparty.kit"},
};

template <class Call>
MultiAppError signingError(Call&& call)
{
    try {
        call();
    } catch (const MultiAppError& error) {
        return error;
    }
    ADD_FAILURE() << "no MultiAppError";
    return MultiAppError::cancelled();
}

TEST(MultiAppIdentityEngine, GeneratesTheInstanceIdentifierFromTheUuid)
{
    EXPECT_EQ(MultiAppIdentityEngine::generatedBundleIdentifier("com.example.foo", kInstance), kTarget);
    EXPECT_EQ(MultiAppIdentityEngine::generatedBundleIdentifier("a", *Uuid::parse("00000000-0000-0000-0000-00000000000A")),
              "a.tessra.00000000");
}

TEST(MultiAppIdentityEngine, PlansAdHocWithoutAnIdentityAndRenamesOnlyTheApplicationsOwnUnits)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const auto plan = MultiAppIdentityEngine::signingPlan(inspected(makeFoo(folder.path())), kInstance, "ignored");

    EXPECT_EQ(plan.instanceBundleIdentifier, kTarget);
    EXPECT_EQ(plan.identity, "-");
    EXPECT_TRUE(plan.isAdHoc);
    EXPECT_TRUE(plan.removesProvisioningProfile);
    EXPECT_EQ(plan.warnings, (std::vector<std::string>{
                                 "未找到代码签名身份，将使用 ad-hoc 签名，钥匙串与推送等功能可能不可用。",
                                 "将移除内嵌的 Provisioning Profile，依赖它的受限 Entitlements 可能失效。"}));
    const std::vector<MultiAppComponentPlan> expected = {
        {"Contents/Library/LoginItems/Login.app", "loginItems", "com.example.foo.login", kTarget + ".login"},
        {"Contents/Frameworks/Kit.framework", "frameworks", "org.thirdparty.kit", "org.thirdparty.kit"},
        {"Contents/Helpers/Foo Helper.app", "helpers", "com.example.foo.helper", kTarget + ".helper"},
        {"Contents/PlugIns/Share.appex", "appExtensions", "com.example.foo.share", kTarget + ".share"},
    };
    EXPECT_EQ(plan.components, expected);
    EXPECT_EQ(plan.renamedComponents().size(), 3u);
    EXPECT_EQ(MultiAppIdentityEngine::signingPlan(inspected(folder / "Foo.app"), kInstance, "another name"), plan);
}

TEST(MultiAppIdentityEngine, PlansWithTheFirstListedIdentityAndWarnsOfSharedGroups)
{
    const ScopedUserFolders home;
    const SealFixture seal;
    SigningIdentity(seal.signerKey, seal.certificate).write(SigningIdentity::folder() / "signer.json");
    TemporaryDirectory folder;
    auto application = inspected(makeFoo(folder.path()));
    application.structure.hasProvisioningProfile = false;
    application.structure.appGroups = {"group.a", "group.b"};
    application.structure.keychainAccessGroups = {"TEAMID.shared"};

    const auto plan = MultiAppIdentityEngine::signingPlan(application, kInstance, "");
    EXPECT_EQ(plan.identity, "Tessra Test Signer");
    EXPECT_FALSE(plan.isAdHoc);
    EXPECT_FALSE(plan.removesProvisioningProfile);
    EXPECT_EQ(plan.warnings, (std::vector<std::string>{"克隆实例仍与原版共享 App Group：group.a、group.b。",
                                                      "克隆实例仍与原版共享钥匙串组：TEAMID.shared。"}));
}

TEST(MultiAppIdentityEngine, ApplyGivesTheCopyItsIdentityAndSignsItDeepestFirst)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const fs::path copy = makeFoo(folder.path());
    writeFile(folder / "icon.icns", "icns-bytes");
    const auto plan = MultiAppIdentityEngine::signingPlan(inspected(copy), kInstance, "Foo 2");

    const auto summary = MultiAppIdentityEngine::apply(FileUrl{copy, true}, "com.example.foo", kInstance, "Foo 2",
                                                       plan.instanceBundleIdentifier, plan,
                                                       FileUrl{folder / "icon.icns", false});

    EXPECT_EQ(identifiers(copy), kRenamed);
    EXPECT_EQ(summary.instanceBundleIdentifier, identifierAt(copy / "Contents/Info.plist"));
    EXPECT_EQ(summary.identity, "-");
    EXPECT_EQ(summary.identitySource, "ad-hoc");
    EXPECT_TRUE(summary.isAdHoc);
    EXPECT_EQ(summary.signedComponents, 5);
    EXPECT_EQ(summary.renamedComponents, 3);
    EXPECT_EQ(summary.removedProvisioningProfiles, 2);
    EXPECT_TRUE(summary.verified);
    EXPECT_EQ(summary.warnings, plan.warnings);
    EXPECT_FALSE(fs::exists(copy / "Contents/embedded.provisionprofile"));
    EXPECT_FALSE(fs::exists(copy / "Contents/Helpers/Foo Helper.app/Contents/embedded.provisionprofile"));

    const std::string info = readFile(copy / "Contents/Info.plist");
    EXPECT_NE(info.find("<date>2024-01-02T03:04:05Z</date>"), std::string::npos) << info;
    EXPECT_NE(info.find("AAEC/w=="), std::string::npos) << info;
    const auto parsed = PropertyList::parse(info);
    EXPECT_EQ(parsed->at("CFBundleIconFile"), "TessraInstanceIcon.icns");
    EXPECT_FALSE(parsed->contains("CFBundleIconName"));
    EXPECT_EQ(readFile(copy / "Contents/Resources/TessraInstanceIcon.icns"), "icns-bytes");

    const SealCheck seal = CodeSeal::check(copy, SealAnchors());
    EXPECT_TRUE(seal.valid());
    EXPECT_EQ(seal.identifier, kTarget);
    const auto entitlements = PropertyList::parse(seal.entitlements.value_or(""));
    ASSERT_TRUE(entitlements);
    EXPECT_EQ(entitlements->at("application-identifier"), "TEAMID." + kTarget);
    EXPECT_EQ(entitlements->at("com.apple.developer.team-identifier"), "TEAMID");
    EXPECT_EQ(CodeSeal::check(copy / "Contents/Helpers/Foo Helper.app", SealAnchors()).identifier, kTarget + ".helper");
    EXPECT_EQ(ToolRunner().run("/usr/bin/codesign", {"--verify", "--deep", "--strict", copy.string()}).status, 0);
}

TEST(MultiAppIdentityEngine, ApplyAgainOnItsOwnOutputKeepsEveryIdentifier)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const fs::path copy = makeFoo(folder.path());
    const FileUrl url{copy, true};
    (void)MultiAppIdentityEngine::apply(url, "com.example.foo", kInstance, "Foo 2", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(identifiers(copy), kRenamed);

    // An update keeps the recorded identifier; a rebundle passes none: both find the units already renamed.
    for (const std::optional<std::string>& preferred : {std::optional<std::string>(kTarget), std::optional<std::string>()}) {
        const auto summary = MultiAppIdentityEngine::apply(url, "com.example.foo", kInstance, "Foo 2", preferred,
                                                           std::nullopt, std::nullopt);
        EXPECT_EQ(identifiers(copy), kRenamed);
        EXPECT_EQ(summary.instanceBundleIdentifier, kTarget);
        EXPECT_EQ(summary.renamedComponents, 0);
        EXPECT_EQ(summary.removedProvisioningProfiles, 0);
    }
}

TEST(MultiAppIdentityEngine, ACopyThatAnEarlierIdentityRenamedMovesToTheNewOne)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const fs::path copy = makeFoo(folder.path());
    const FileUrl url{copy, true};
    (void)MultiAppIdentityEngine::apply(url, "com.example.foo", kInstance, "", "com.example.foo.old", std::nullopt, std::nullopt);
    const auto summary = MultiAppIdentityEngine::apply(url, "com.example.foo", kInstance, "", std::nullopt, std::nullopt,
                                                       std::nullopt);
    EXPECT_EQ(summary.instanceBundleIdentifier, kTarget);
    EXPECT_EQ(identifiers(copy), kRenamed);
}

TEST(MultiAppIdentityEngine, FailingSigningToolsGiveSigningFailedWithTheirOutput)
{
    TemporaryDirectory folder;
    const fs::path copy = makeApplication(folder.path(), "Solo.app",
                                          {{"CFBundleIdentifier", "com.example.solo"}, {"CFBundleExecutable", "Solo"}});
    MultiAppSigningPlan adHoc;
    adHoc.identity = "-";
    adHoc.isAdHoc = true;
    const struct {
        const char* name;
        std::string codesign;
        std::string message;
    } cases[] = {
        {"refusing", "case \"$1\" in --force) echo 'boom: refused' >&2; exit 1;; esac\nexit 1\n",
         "codesign 签名失败（Solo.app）：boom: refused"},
        {"missing", "", "codesign 无法运行。"},
        {"failing verification", "case \"$1\" in --force) exit 0;; --verify) echo 'bad seal' >&2; exit 1;; esac\nexit 1\n",
         "codesign 验证失败：bad seal"},
    };
    for (const auto& c : cases) {
        const ToolPaths tools = toolsWith(folder / c.name, {{"codesign", c.codesign}});
        const auto error = signingError([&] {
            (void)MultiAppIdentityEngine::apply(FileUrl{copy, true}, "com.example.solo", kInstance, "", std::nullopt,
                                                adHoc, std::nullopt, tools);
        });
        EXPECT_EQ(error, MultiAppError::signingFailed(c.message)) << c.name << ": " << error.what();
    }
}

TEST(MultiAppIdentityEngine, ACopySignedWithATestIdentityFailsVerificationUnderTheBuildsAnchors)
{
    const ScopedUserFolders home;
    const SealFixture seal;
    SigningIdentity(seal.signerKey, seal.certificate).write(SigningIdentity::folder() / "signer.json");
    TemporaryDirectory folder;
    const fs::path copy = makeFoo(folder.path());
    const auto error = signingError([&] {
        (void)MultiAppIdentityEngine::apply(FileUrl{copy, true}, "com.example.foo", kInstance, "", std::nullopt,
                                            std::nullopt, std::nullopt);
    });
    EXPECT_EQ(error.errorCase(), MultiAppError::Case::signingFailed);
    EXPECT_TRUE(error.message().starts_with("codesign 验证失败：")) << error.message();
    EXPECT_EQ(CodeSeal::check(copy, seal.anchors).teamIdentifier, seal.team);
}

TEST(MultiAppIdentityEngine, BadInputChangesNothingInTheCopy)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    const fs::path arrayCopy = makeFoo(folder / "array");
    writeFile(arrayCopy / "Contents/Info.plist", "<plist version=\"1.0\"><array><string>x</string></array></plist>");
    const fs::path namedCopy = makeFoo(folder / "named");
    writeFile(SigningIdentity::folder() / "signer.json", "{\"name\": \"Tessra Test Signer\"}");
    MultiAppSigningPlan named;
    named.identity = "Tessra Test Signer";

    const struct {
        fs::path copy;
        std::optional<MultiAppSigningPlan> plan;
        std::string message;
    } cases[] = {
        {arrayCopy, std::nullopt, "无法读取副本 Info.plist：" + (arrayCopy / "Contents/Info.plist").string()},
        {namedCopy, named, "codesign 签名失败（Foo.app）：error: The specified item could not be found in the keychain."},
    };
    for (const auto& c : cases) {
        const auto before = snapshot(c.copy);
        const auto error = signingError([&] {
            (void)MultiAppIdentityEngine::apply(FileUrl{c.copy, true}, "com.example.foo", kInstance, "", std::nullopt,
                                                c.plan, std::nullopt);
        });
        EXPECT_EQ(error, MultiAppError::signingFailed(c.message)) << error.what();
        EXPECT_EQ(snapshot(c.copy), before) << c.copy;
    }
}

TEST(MultiAppIdentityEngine, NeverWritesThroughALinkThatLeavesTheCopy)
{
    const ScopedUserFolders home;
    TemporaryDirectory folder;
    writeFile(folder / "icon.icns", "icon");
    const struct {
        const char* name;
        const char* link;        ///< inside the copy
        bool folderLink;         ///< the link names the outside folder, else its Info.plist
    } cases[] = {
        {"main plist", "Contents/Info.plist", false},
        {"helper plist", "Contents/Helpers/Foo Helper.app/Contents/Info.plist", false},
        {"resources", "Contents/Resources", true},
    };
    for (const auto& c : cases) {
        const fs::path outside = folder / c.name / "outside";
        writeFile(outside / "Info.plist", infoPlist("com.example.foo.helper"));
        const fs::path copy = makeFoo(folder / c.name);
        fs::remove_all(copy / c.link);
        fs::create_symlink(c.folderLink ? outside : outside / "Info.plist", copy / c.link);
        const auto before = snapshot(outside);

        const auto error = signingError([&] {
            (void)MultiAppIdentityEngine::apply(FileUrl{copy, true}, "com.example.foo", kInstance, "", std::nullopt,
                                                std::nullopt, FileUrl{folder / "icon.icns", false});
        });
        EXPECT_EQ(error.errorCase(), MultiAppError::Case::signingFailed) << c.name;
        EXPECT_EQ(snapshot(outside), before) << c.name << ": " << error.what();
    }
}

} // namespace
} // namespace tessra::test
