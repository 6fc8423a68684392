#include "Platform/Seals/CodeSeal.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Seals/SealAnchors.h"
#include "Platform/Seals/SealCertificate.h"
#include "Platform/Seals/SealError.h"
#include "tests/Support/SealFixture.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::SealFixture;
using test::writeFile;

constexpr const char* kIdentifier = "cn.tessra.test.app";

/// Rewrites the seal of `code` through `edit`.
void editSeal(const fs::path& code, const std::function<void(nlohmann::json&)>& edit)
{
    const fs::path location = CodeSeal::sealLocation(code);
    auto seal = nlohmann::json::parse(readFile(location));
    edit(seal);
    writeFile(location, seal.dump(2));
}

/// `text` with its first `from` replaced by `to`; fails the test when `from` is not there.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " not in " << text;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class CodeSealTest : public testing::Test {
protected:
    void sealForTeam(const fs::path& code) const
    {
        CodeSeal::sealForTeam(code, kIdentifier, signer.signerKey, signer.certificate);
    }
    [[nodiscard]] SealCheck check(const fs::path& code) const { return CodeSeal::check(code, signer.anchors); }

    test::TemporaryDirectory folder;
    SealFixture signer;
};

TEST_F(CodeSealTest, SealsBundlesFrameworksAndFilesWhereTheirKindPutsThem)
{
    const struct {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        fs::path sealRelativeToObject;
    } cases[] = {
        {"application bundle", [](const fs::path& at) { return SealFixture::makeBundle(at); },
         "Contents/_CodeSignature/seal.json"},
        {"bundle without Contents",
         [](const fs::path& at) {
             writeFile(at / "Kit.framework/Kit", "library");
             writeFile(at / "Kit.framework/Resources/info.json", "{}");
             return at / "Kit.framework";
         },
         "_CodeSignature/seal.json"},
        {"single file",
         [](const fs::path& at) {
             writeFile(at / "tool", "#!/bin/sh\n");
             return at / "tool";
         },
         "../tool.seal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool team : {false, true}) {
            const fs::path code = c.make(folder / (std::string(c.name) + (team ? "-team" : "-adhoc")));
            if (team)
                sealForTeam(code);
            else
                CodeSeal::sealAdHoc(code, kIdentifier);
            const fs::path expected = (code / c.sealRelativeToObject).lexically_normal();
            EXPECT_EQ(CodeSeal::sealLocation(code), expected);
            EXPECT_TRUE(fs::is_regular_file(expected));

            const SealCheck result = check(code);
            EXPECT_TRUE(result.valid()) << statusCode(result.validity);
            EXPECT_EQ(result.identifier, kIdentifier);
            EXPECT_EQ(result.adHoc, !team);
            EXPECT_EQ(result.teamIdentifier, team ? std::optional<std::string>(signer.team) : std::nullopt);
            EXPECT_EQ(result.signerName, team ? std::optional<std::string>(signer.signerName) : std::nullopt);
        }
    }
}

TEST_F(CodeSealTest, EntitlementsAreKeptAsTheirExactBytes)
{
    const std::string entitlements = std::string("<?xml?>\n<plist>") + '\0' + "\xff</plist>";
    const fs::path withEntitlements = SealFixture::makeBundle(folder.path(), "With.app");
    CodeSeal::sealForTeam(withEntitlements, kIdentifier, signer.signerKey, signer.certificate, entitlements);
    const fs::path without = SealFixture::makeBundle(folder.path(), "Without.app");
    CodeSeal::sealAdHoc(without, kIdentifier);

    EXPECT_EQ(check(withEntitlements).entitlements, entitlements);
    EXPECT_TRUE(check(withEntitlements).valid());
    EXPECT_EQ(check(without).entitlements, std::nullopt);
}

TEST_F(CodeSealTest, EveryChangeToSealedContentBreaksTheSealWhileTheSignerIsStillReported)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        SealStatus expected;
    } cases[] = {
        {"a byte changed", [](const fs::path& b) { writeFile(b / "Contents/Resources/readme.txt", "hellp"); },
         SealStatus::resourceModified},
        {"a file grew", [](const fs::path& b) { writeFile(b / "Contents/Resources/readme.txt", "hello!"); },
         SealStatus::resourceModified},
        {"a file added", [](const fs::path& b) { writeFile(b / "Contents/Resources/new.txt", ""); },
         SealStatus::resourceAdded},
        {"a hidden file added at the bundle's root", [](const fs::path& b) { writeFile(b / ".DS_Store", "x"); },
         SealStatus::resourceAdded},
        {"a folder with a file added", [](const fs::path& b) { writeFile(b / "Contents/PlugIns/x/y", "y"); },
         SealStatus::resourceAdded},
        {"a file beside the seal's folder", [](const fs::path& b) { writeFile(b / "_CodeSignature/seal.json", "{}"); },
         SealStatus::resourceAdded},
        {"a file removed", [](const fs::path& b) { fs::remove(b / "Contents/Resources/.hidden"); },
         SealStatus::resourceMissing},
        {"the executable bit cleared",
         [](const fs::path& b) { fs::permissions(b / "Contents/MacOS/App", fs::perms(0644)); },
         SealStatus::resourceModified},
        {"an executable bit set",
         [](const fs::path& b) { fs::permissions(b / "Contents/Resources/readme.txt", fs::perms::others_exec, fs::perm_options::add); },
         SealStatus::resourceModified},
        {"a link retargeted",
         [](const fs::path& b) {
             fs::remove(b / "Contents/Resources/current");
             fs::create_symlink(".hidden", b / "Contents/Resources/current");
         },
         SealStatus::resourceModified},
        {"a link replaced by a copy of its target",
         [](const fs::path& b) {
             fs::remove(b / "Contents/Resources/current");
             writeFile(b / "Contents/Resources/current", "hello");
         },
         SealStatus::resourceModified},
        {"a file replaced by a link to the same bytes",
         [](const fs::path& b) {
             writeFile(b / "Contents/Resources/copy", "hello");
             fs::remove(b / "Contents/Resources/readme.txt");
             fs::create_symlink("copy", b / "Contents/Resources/readme.txt");
             fs::remove(b / "Contents/Resources/copy");
         },
         SealStatus::resourceModified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bundle = SealFixture::makeBundle(folder / c.name);
        sealForTeam(bundle);
        ASSERT_TRUE(check(bundle).valid());
        c.change(bundle);

        const SealCheck result = check(bundle);
        EXPECT_FALSE(result.valid());
        EXPECT_EQ(statusCode(result.validity), statusCode(c.expected));
        EXPECT_EQ(result.identifier, kIdentifier);
        EXPECT_EQ(result.teamIdentifier, signer.team);
    }
}

TEST_F(CodeSealTest, AnythingInsideTheSealsOwnFolderIsNotContent)
{
    const fs::path bundle = SealFixture::makeBundle(folder.path());
    sealForTeam(bundle);
    writeFile(bundle / "Contents/_CodeSignature/notes.txt", "not sealed");
    EXPECT_TRUE(check(bundle).valid());
}

TEST_F(CodeSealTest, ATeamIsNeverSelfDeclared)
{
    const Ed25519PrivateKey outsiderKey = Ed25519PrivateKey::generate();
    const SealCertificate outsiderCertificate =
        SealCertificate::issue({signer.team, "Impostor", outsiderKey.publicKey()}, outsiderKey);
    const auto editCertificate = [](const std::string& from, const std::string& to) {
        return [=](const fs::path& code) {
            editSeal(code, [&](nlohmann::json& seal) {
                auto& content = seal["certificate"]["content"];
                content = replaced(content.get<std::string>(), from, to);
            });
        };
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> seal;
        SealStatus expected;
        std::string identifier = kIdentifier;
        const SealAnchors* anchors = nullptr; // the fixture's
    } cases[] = {
        {"a certificate signed by a key that is no anchor, claiming the team",
         [&](const fs::path& code) { CodeSeal::sealForTeam(code, kIdentifier, outsiderKey, outsiderCertificate); },
         SealStatus::certificateUntrusted},
        {"the certificate's team edited after signing",
         [&](const fs::path& code) {
             sealForTeam(code);
             editCertificate("TESSRA1234", "TESSRA9999")(code);
         },
         SealStatus::certificateUntrusted},
        {"the certificate's signer key swapped for an outsider's",
         [&](const fs::path& code) {
             CodeSeal::sealForTeam(code, kIdentifier, outsiderKey, outsiderCertificate);
             editSeal(code, [&](nlohmann::json& seal) { seal["certificate"] = signer.certificate.toJSON(); });
             editCertificate(Base64::encoded(signer.signerKey.publicKey().rawRepresentation()),
                             Base64::encoded(outsiderKey.publicKey().rawRepresentation()))(code);
         },
         SealStatus::certificateUntrusted},
        {"the genuine certificate over a body an outsider signed",
         [&](const fs::path& code) {
             CodeSeal::sealForTeam(code, kIdentifier, outsiderKey, outsiderCertificate);
             editSeal(code, [&](nlohmann::json& seal) { seal["certificate"] = signer.certificate.toJSON(); });
         },
         SealStatus::signatureInvalid},
        {"the body edited after signing",
         [&](const fs::path& code) {
             sealForTeam(code);
             editSeal(code, [](nlohmann::json& seal) {
                 seal["body"] = replaced(seal["body"].get<std::string>(), kIdentifier, "cn.tessra.other");
             });
         },
         SealStatus::signatureInvalid, "cn.tessra.other"},
        {"a genuine seal checked without that anchor", [&](const fs::path& code) { sealForTeam(code); },
         SealStatus::certificateUntrusted, kIdentifier, &SealAnchors::build()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bundle = SealFixture::makeBundle(folder / c.name);
        c.seal(bundle);

        const SealCheck result = CodeSeal::check(bundle, c.anchors ? *c.anchors : signer.anchors);
        EXPECT_FALSE(result.valid());
        EXPECT_EQ(statusCode(result.validity), statusCode(c.expected));
        EXPECT_EQ(result.identifier, c.identifier);
        EXPECT_EQ(result.teamIdentifier, std::nullopt);
        EXPECT_EQ(result.signerName, std::nullopt);
    }

    // An ad-hoc body naming a team is still ad hoc.
    const fs::path adHoc = SealFixture::makeBundle(folder / "ad hoc");
    CodeSeal::sealAdHoc(adHoc, kIdentifier);
    editSeal(adHoc, [&](nlohmann::json& seal) {
        auto body = nlohmann::json::parse(seal["body"].get<std::string>());
        body["team"] = signer.team;
        body["teamIdentifier"] = signer.team;
        seal["body"] = body.dump();
    });
    EXPECT_TRUE(check(adHoc).valid());
    EXPECT_EQ(check(adHoc).teamIdentifier, std::nullopt);
}

TEST_F(CodeSealTest, ASealCopiedBesideOtherCodeDoesNotVouchForIt)
{
    writeFile(folder / "a", "code of a");
    writeFile(folder / "b", "code of b");
    sealForTeam(folder / "a");
    fs::copy_file(folder / "a.seal", folder / "b.seal");

    const SealCheck result = check(folder / "b");
    EXPECT_FALSE(result.valid());
    EXPECT_EQ(statusCode(result.validity), statusCode(SealStatus::resourceModified));
    EXPECT_EQ(result.identifier, kIdentifier);
    EXPECT_EQ(result.teamIdentifier, signer.team);

    // The seal binds the bytes, not the name: a copy of both stays valid.
    fs::copy_file(folder / "a", folder / "c");
    fs::copy_file(folder / "a.seal", folder / "c.seal");
    EXPECT_TRUE(check(folder / "c").valid());

    const fs::path sealed = SealFixture::makeBundle(folder / "sealed");
    const fs::path other = SealFixture::makeBundle(folder / "other");
    writeFile(other / "Contents/MacOS/App", "#!/bin/sh\necho evil\n");
    sealForTeam(sealed);
    fs::copy(sealed / "Contents/_CodeSignature", other / "Contents/_CodeSignature", fs::copy_options::recursive);
    EXPECT_EQ(statusCode(check(other).validity), statusCode(SealStatus::resourceModified));
}

TEST_F(CodeSealTest, WhatCannotBeReadAsCodeFailsToOpen)
{
    writeFile(folder / "file", "x");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const struct {
        fs::path path;
        SealStatus expected;
    } cases[] = {
        {folder / "missing.app", SealStatus::objectNotFound},
        {folder / "file/inside", SealStatus::objectNotFound},
        {folder / "fifo", SealStatus::objectUnsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SealCheck result = check(c.path);
        EXPECT_FALSE(result.valid());
        EXPECT_EQ(statusCode(result.openStatus), statusCode(c.expected));
        EXPECT_EQ(result.identifier, std::nullopt);
        try {
            (void)CodeSeal::sealLocation(c.path);
            ADD_FAILURE() << "no error";
        } catch (const SealError& error) {
            EXPECT_EQ(statusCode(error.status()), statusCode(c.expected));
        }
    }
}

TEST_F(CodeSealTest, AMissingOrForeignSealIsInvalid)
{
    writeFile(folder / "file", "x");
    CodeSeal::sealAdHoc(folder / "file", kIdentifier);
    const std::string fileSeal = readFile(folder / "file.seal");
    writeFile(folder / "control/Kit/Kit", "k");
    CodeSeal::sealAdHoc(folder / "control/Kit", kIdentifier);
    const auto kitSeal = nlohmann::json::parse(readFile(folder / "control/Kit/_CodeSignature/seal.json"));
    const auto envelope = [&](const nlohmann::json& changes) {
        nlohmann::json seal = kitSeal;
        seal.update(changes);
        return seal.dump();
    };
    const struct {
        const char* name;
        std::optional<std::string> seal; // nothing: no seal file
        SealStatus expected;
    } cases[] = {
        {"a sound copy of the control's seal", envelope(nlohmann::json::object()), SealStatus::ok},
        {"no seal", std::nullopt, SealStatus::notSealed},
        {"not JSON", "seal", SealStatus::sealMalformed},
        {"an empty object", "{}", SealStatus::sealMalformed},
        {"another format", envelope({{"format", 2}}), SealStatus::sealMalformed},
        {"the format as text", envelope({{"format", "1"}}), SealStatus::sealMalformed},
        {"a body that is not text", envelope({{"body", {{"identifier", kIdentifier}}}}), SealStatus::sealMalformed},
        {"a body that is not JSON", envelope({{"body", "{"}}), SealStatus::sealMalformed},
        {"an empty identifier", envelope({{"body", R"({"entries":[],"identifier":"","kind":"bundle"})"}}),
         SealStatus::sealMalformed},
        {"a file's seal", fileSeal, SealStatus::sealMalformed},
        {"a signature without certificate", envelope({{"signature", "AAAA"}}), SealStatus::sealMalformed},
        {"an entry linking out of the bundle",
         envelope({{"body", R"({"entries":[{"path":"a","target":"../x","type":"symlink"}],"identifier":"x","kind":"bundle"})"}}),
         SealStatus::sealMalformed},
        {"an entry without digest",
         envelope({{"body", R"({"entries":[{"executable":false,"path":"Kit","size":1,"type":"file"}],"identifier":"x","kind":"bundle"})"}}),
         SealStatus::sealMalformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path kit = folder / c.name / "Kit";
        writeFile(kit / "Kit", "k");
        if (c.seal)
            writeFile(kit / "_CodeSignature/seal.json", *c.seal);
        const SealCheck result = check(kit);
        EXPECT_EQ(statusCode(result.openStatus), 0);
        EXPECT_EQ(statusCode(result.validity), statusCode(c.expected));
        EXPECT_EQ(result.identifier, c.expected == SealStatus::ok ? std::optional<std::string>(kIdentifier) : std::nullopt);
    }

    fs::create_directories(folder / "unreadable/Kit/_CodeSignature/seal.json");
    EXPECT_EQ(statusCode(check(folder / "unreadable/Kit").validity), statusCode(SealStatus::sealUnreadable));
}

TEST_F(CodeSealTest, SealingRefusesWhatASealCannotHold)
{
    const Ed25519PrivateKey otherKey = Ed25519PrivateKey::generate();
    const struct {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        std::function<void(const fs::path&)> seal;
        SealStatus expected;
    } cases[] = {
        {"an empty identifier", [](const fs::path&) {}, [](const fs::path& b) { CodeSeal::sealAdHoc(b, ""); },
         SealStatus::invalidIdentity},
        {"a named pipe inside",
         [](const fs::path& b) { ASSERT_EQ(::mkfifo((b / "Contents/pipe").c_str(), 0600), 0); },
         [](const fs::path& b) { CodeSeal::sealAdHoc(b, kIdentifier); }, SealStatus::resourceUnsealable},
        {"an absolute link", [](const fs::path& b) { fs::create_symlink("/bin/sh", b / "Contents/MacOS/sh"); },
         [](const fs::path& b) { CodeSeal::sealAdHoc(b, kIdentifier); }, SealStatus::resourceUnsealable},
        {"a link climbing out of the bundle",
         [](const fs::path& b) { fs::create_symlink("../../../outside", b / "Contents/MacOS/out"); },
         [](const fs::path& b) { CodeSeal::sealAdHoc(b, kIdentifier); }, SealStatus::resourceUnsealable},
        {"a name that is not UTF-8", [](const fs::path& b) { writeFile(b / "Contents/\xff.txt", ""); },
         [](const fs::path& b) { CodeSeal::sealAdHoc(b, kIdentifier); }, SealStatus::resourceUnsealable},
        {"a key the certificate does not name", [](const fs::path&) {},
         [&](const fs::path& b) { CodeSeal::sealForTeam(b, kIdentifier, otherKey, signer.certificate); },
         SealStatus::keyMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bundle = SealFixture::makeBundle(folder / c.name);
        c.prepare(bundle);
        try {
            c.seal(bundle);
            ADD_FAILURE() << "sealed";
        } catch (const SealError& error) {
            EXPECT_EQ(statusCode(error.status()), statusCode(c.expected)) << error.what();
        }
        EXPECT_FALSE(fs::exists(bundle / "Contents/_CodeSignature"));
    }
    try {
        (void)SealCertificate::issue({"", "Name", signer.signerKey.publicKey()}, signer.anchorKey);
        ADD_FAILURE() << "issued without team";
    } catch (const SealError& error) {
        EXPECT_EQ(statusCode(error.status()), statusCode(SealStatus::invalidIdentity));
    }
}

TEST_F(CodeSealTest, ANestedBundleIsSealedFirstAndIsContentOfTheOuterSeal)
{
    const fs::path outer = SealFixture::makeBundle(folder.path());
    const fs::path inner = SealFixture::makeBundle(outer / "Contents/Helpers", "Inner.app");
    sealForTeam(inner);
    sealForTeam(outer);
    EXPECT_TRUE(check(inner).valid());
    EXPECT_TRUE(check(outer).valid());

    CodeSeal::sealAdHoc(inner, "cn.tessra.test.inner");
    EXPECT_TRUE(check(inner).valid());
    EXPECT_EQ(statusCode(check(outer).validity), statusCode(SealStatus::resourceModified));
}

TEST_F(CodeSealTest, ResealingReplacesTheSealAndALinkStandsForItsTarget)
{
    const fs::path bundle = SealFixture::makeBundle(folder.path());
    sealForTeam(bundle);
    CodeSeal::sealAdHoc(bundle, "cn.tessra.test.other");
    const SealCheck result = check(bundle);
    EXPECT_TRUE(result.valid());
    EXPECT_TRUE(result.adHoc);
    EXPECT_EQ(result.identifier, "cn.tessra.test.other");
    EXPECT_EQ(result.teamIdentifier, std::nullopt);

    fs::create_symlink(bundle, folder / "Link.app");
    EXPECT_TRUE(check(folder / "Link.app").valid());
    EXPECT_EQ(CodeSeal::sealLocation(folder / "Link.app"), bundle / "Contents/_CodeSignature/seal.json");
}

TEST_F(CodeSealTest, ContentsAreJudgedEvenWhenNoAnchorVouchesForTheSigner)
{
    const SealAnchors none;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        SealStatus expectedContents;
    } cases[] = {
        {"intact", [](const fs::path&) {}, SealStatus::ok},
        {"a sealed file changed", [](const fs::path& b) { writeFile(b / "Contents/Resources/readme.txt", "HELLO"); },
         SealStatus::resourceModified},
        {"an entry added", [](const fs::path& b) { writeFile(b / "Contents/Resources/extra", "x"); },
         SealStatus::resourceAdded},
        {"an entry removed", [](const fs::path& b) { fs::remove(b / "Contents/Resources/.hidden"); },
         SealStatus::resourceMissing},
        {"the body edited after signing",
         [](const fs::path& b) {
             editSeal(b, [](nlohmann::json& seal) {
                 seal["body"] = replaced(seal["body"].get<std::string>(), kIdentifier, "cn.tessra.other");
             });
         },
         SealStatus::signatureInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bundle = SealFixture::makeBundle(folder / c.name);
        sealForTeam(bundle);
        c.change(bundle);

        const SealCheck untrusted = CodeSeal::check(bundle, none);
        EXPECT_EQ(statusCode(untrusted.validity), statusCode(SealStatus::certificateUntrusted))
            << "validity keeps the first fault";
        ASSERT_TRUE(untrusted.contentsValidity);
        EXPECT_EQ(statusCode(*untrusted.contentsValidity), statusCode(c.expectedContents));
        EXPECT_EQ(untrusted.teamIdentifier, std::nullopt);

        const SealCheck trusted = check(bundle);
        ASSERT_TRUE(trusted.contentsValidity);
        EXPECT_EQ(statusCode(*trusted.contentsValidity), statusCode(trusted.validity));
    }

    const fs::path unsealed = SealFixture::makeBundle(folder / "unsealed");
    EXPECT_EQ(check(unsealed).contentsValidity, std::nullopt);
    writeFile(unsealed / "Contents/_CodeSignature/seal.json", "{}");
    EXPECT_EQ(check(unsealed).contentsValidity, SealStatus::sealMalformed);
    EXPECT_EQ(check(folder / "absent").contentsValidity, std::nullopt);
}

TEST_F(CodeSealTest, ACertificateKeepsItsClaimsThroughItsTextForm)
{
    const SealCertificate copy = SealCertificate::parse(signer.certificate.text());
    const auto claims = copy.verifiedClaims(signer.anchors);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->team, signer.team);
    EXPECT_EQ(claims->signerName, signer.signerName);
    EXPECT_TRUE(claims->signerKey == signer.signerKey.publicKey());
    EXPECT_EQ(copy.verifiedClaims(SealAnchors{}), std::nullopt);
    EXPECT_EQ(copy.verifiedClaims(SealAnchors({Ed25519PrivateKey::generate().publicKey()})), std::nullopt);

    for (const char* text : {"", "[]", R"({"content":"{}"})", R"({"content":"{}","signature":"not base64"})"}) {
        EXPECT_THROW((void)SealCertificate::parse(text), SealError) << text;
    }
}

} // namespace
} // namespace tessra
