#include "Platform/Seals/CodeSeal.h"
#include "Platform/ToolRunner.h"
#include "TessraCore/Package/CodeSignatureVerifier.h"
#include "tests/Support/SealFixture.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEntitlements = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                                      "<key>com.apple.security.app-sandbox</key><true/></dict></plist>\n";

ToolRunner::Result codesign(std::vector<std::string> arguments)
{
    return ToolRunner().run("/usr/bin/codesign", arguments);
}

/// A sealable application: the fixture bundle with an executable named in its Info.plist.
fs::path makeApplication(const fs::path& folder, const std::string& name = "App.app")
{
    const fs::path bundle = test::SealFixture::makeBundle(folder, name);
    test::writeFile(bundle / "Contents/Info.plist",
                    "<plist><dict><key>CFBundleExecutable</key><string>App</string></dict></plist>\n");
    return bundle;
}

TEST(Codesign, VerifyAgreesWithTheVerifierOnSealedModifiedAndUnsignedBundles)
{
    test::TemporaryDirectory folder;
    const fs::path intact = makeApplication(folder / "intact");
    CodeSeal::sealAdHoc(intact, "com.example.app");
    const fs::path modified = makeApplication(folder / "modified");
    CodeSeal::sealAdHoc(modified, "com.example.app");
    test::writeFile(modified / "Contents/Resources/readme.txt", "changed");
    const fs::path added = makeApplication(folder / "added");
    CodeSeal::sealAdHoc(added, "com.example.app");
    test::writeFile(added / "Contents/Resources/new.txt", "new");
    const fs::path unsigned_ = makeApplication(folder / "unsigned");

    const struct {
        fs::path bundle;
        int status;
        const char* message;
    } cases[] = {
        {intact, 0, ""},
        {modified, 1, ": a sealed resource is missing or invalid\n"},
        {added, 1, ": a sealed resource is missing or invalid\n"},
        {unsigned_, 1, ": code object is not signed at all\n"},
    };
    for (const auto& c : cases) {
        const auto result = codesign({"--verify", c.bundle.string()});
        EXPECT_EQ(result.status, c.status) << c.bundle;
        EXPECT_EQ(result.standardError, c.status == 0 ? "" : c.bundle.string() + c.message);
        EXPECT_EQ(CodeSignatureVerifier::inspect(c.bundle).valid, c.status == 0) << c.bundle;
        const auto strict = codesign({"--verify", "--deep", "--strict", c.bundle.string()});
        EXPECT_EQ(strict.status, c.status) << c.bundle;
    }
}

TEST(Codesign, DeepVerificationCatchesAChangedNestedHelper)
{
    test::TemporaryDirectory folder;
    const fs::path bundle = makeApplication(folder.path());
    const fs::path helper = makeApplication(bundle / "Contents/Helpers", "Helper.app");
    test::writeFile(bundle / "Contents/Frameworks/Kit.framework/Kit", "kit");
    CodeSeal::sealAdHoc(helper, "com.example.app.helper");
    CodeSeal::sealAdHoc(bundle / "Contents/Frameworks/Kit.framework", "com.example.kit");
    CodeSeal::sealAdHoc(bundle, "com.example.app");
    EXPECT_EQ(codesign({"--verify", "--deep", bundle.string()}).status, 0);

    // The helper changes and the outer bundle is sealed again over it: only the nested seal sees it.
    test::writeFile(helper / "Contents/MacOS/App", "#!/bin/sh\necho changed\n");
    CodeSeal::sealAdHoc(bundle, "com.example.app");
    EXPECT_EQ(codesign({"--verify", bundle.string()}).status, 0);
    const auto deep = codesign({"--verify", "--deep", bundle.string()});
    EXPECT_EQ(deep.status, 1);
    EXPECT_EQ(deep.standardError, bundle.string() + ": a sealed resource is missing or invalid\nIn subcomponent: "
                                      + helper.string() + "\n");
    EXPECT_EQ(codesign({"--verify", "--strict", "--deep", bundle.string()}).status, 1);
}

TEST(Codesign, StrictVerificationRefusesALinkThatLeavesTheBundleOnDisk)
{
    test::TemporaryDirectory folder;
    const fs::path bundle = makeApplication(folder.path());
    // Read as text the target stays inside; on disk "up" is the bundle itself, so it climbs out.
    fs::create_symlink("..", bundle / "Contents/up");
    fs::create_symlink("../up/../..", bundle / "Contents/Resources/escape");
    CodeSeal::sealAdHoc(bundle, "com.example.app");
    EXPECT_EQ(codesign({"--verify", bundle.string()}).status, 0);
    EXPECT_EQ(codesign({"--verify", "--deep", bundle.string()}).status, 0);
    const auto strict = codesign({"--verify", "--strict", bundle.string()});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.standardError.find("invalid destination for symbolic link in bundle"), std::string::npos);
    EXPECT_NE(strict.standardError.find("Contents/Resources/escape"), std::string::npos);
}

TEST(Codesign, DisplayShowsTheSealAlsoWhenItNoLongerMatches)
{
    test::TemporaryDirectory folder;
    const fs::path bundle = makeApplication(folder.path());
    CodeSeal::sealAdHoc(bundle, "com.example.app", std::string(kEntitlements));
    test::writeFile(bundle / "Contents/Resources/readme.txt", "changed");

    const auto shown = codesign({"-dv", "--verbose=4", "--entitlements", ":-", bundle.string()});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.standardError, "Executable=" + (bundle / "Contents/MacOS/App").string()
                                       + "\nIdentifier=com.example.app\nFormat=app bundle\nSignature=adhoc\n"
                                         "TeamIdentifier=not set\n");
    EXPECT_EQ(shown.standardOutput, kEntitlements);

    const auto details = codesign({"-dv", "--verbose=4", bundle.string()});
    EXPECT_EQ(details.standardError, shown.standardError);
    EXPECT_EQ(details.standardOutput, "");

    const auto entitlements = codesign({"-d", "--entitlements", ":-", bundle.string()});
    EXPECT_EQ(entitlements.status, 0);
    EXPECT_EQ(entitlements.standardOutput, kEntitlements);
    EXPECT_EQ(entitlements.standardError, "");
}

TEST(Codesign, DisplayOfUnsignedOrMissingCodeFails)
{
    test::TemporaryDirectory folder;
    const fs::path bundle = makeApplication(folder.path());
    const auto shown = codesign({"-dv", "--verbose=4", bundle.string()});
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.standardError, bundle.string() + ": code object is not signed at all\n");
    EXPECT_EQ(codesign({"-d", "--entitlements", ":-", (folder / "missing").string()}).status, 1);
    EXPECT_EQ(codesign({"--verify", (folder / "missing").string()}).status, 1);
}

TEST(Codesign, RefusesOtherArguments)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {}, {"--verify"}, {"--verify", "--deep"}, {"--verify", "--deep", "--deep", "x"}, {"--verify", "--fast", "x"},
             {"-dv", "x"}, {"-d", "--entitlements", "-", "x"}, {"--display", "x"}}) {
        const auto result = codesign(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.standardError.find("unsupported arguments"), std::string::npos);
    }
}

} // namespace
} // namespace tessra
