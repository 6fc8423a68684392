#include "Platform/Crypto/Base64.h"
#include "Platform/Seals/SealError.h"
#include "Platform/Seals/SigningIdentity.h"
#include "tests/Support/SealFixture.h"
#include "tests/Support/ScopedUserFolders.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json storedForm(const test::SealFixture& seal)
{
    return {{"certificate", seal.certificate.toJSON()},
            {"name", seal.signerName},
            {"signerKey", Base64::encoded(seal.signerKey.rawRepresentation())},
            {"team", seal.team}};
}

TEST(SigningIdentity, AWrittenFileIsPrivateFromTheStartAndReadsBack)
{
    test::TemporaryDirectory folder;
    const test::SealFixture seal;
    const SigningIdentity identity(seal.signerKey, seal.certificate);
    const fs::path file = folder / "identities/signer.json";
    identity.write(file);

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const SigningIdentity reread = SigningIdentity::read(file);
    EXPECT_EQ(reread.name(), seal.signerName);
    EXPECT_EQ(reread.team(), seal.team);
    EXPECT_EQ(reread.fingerprint(), identity.fingerprint());
    EXPECT_EQ(reread.fingerprint().size(), 40u);
    EXPECT_EQ(reread.fingerprint().find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // An existing file is never replaced.
    const test::SealFixture other;
    EXPECT_THROW(SigningIdentity(other.signerKey, other.certificate).write(file), fs::filesystem_error);
    EXPECT_EQ(SigningIdentity::read(file).fingerprint(), identity.fingerprint());
}

TEST(SigningIdentity, FilesThatDoNotDecodeAreRefusedAndListedApart)
{
    const test::ScopedUserFolders home;
    const test::SealFixture seal;
    const test::SealFixture stranger;
    EXPECT_EQ(SigningIdentity::folder(), home.data / "tessra-platform/identities");

    const fs::path folder = SigningIdentity::folder();
    SigningIdentity(seal.signerKey, seal.certificate).write(folder / "a-good.json");
    const struct {
        const char* file;
        std::string text;
    } broken[] = {
        {"b-not-json.json", "{"},
        {"c-no-certificate.json", Json{{"name", seal.signerName}, {"signerKey", "AA=="}, {"team", seal.team}}.dump()},
        {"d-short-key.json", [&] { auto v = storedForm(seal); v["signerKey"] = Base64::encoded("short"); return v.dump(); }()},
        {"e-other-key.json", [&] {
             auto v = storedForm(seal);
             v["signerKey"] = Base64::encoded(stranger.signerKey.rawRepresentation());
             return v.dump();
         }()},
        {"f-other-name.json", [&] { auto v = storedForm(seal); v["name"] = "Someone Else"; return v.dump(); }()},
        {"g-other-team.json", [&] { auto v = storedForm(seal); v["team"] = "OTHERTEAM1"; return v.dump(); }()},
    };
    for (const auto& c : broken) {
        test::writeFile(folder / c.file, c.text);
        EXPECT_THROW((void)SigningIdentity::read(folder / c.file), SealError) << c.file;
    }
    test::writeFile(folder / "notes.txt", "not an identity file");

    const auto listing = SigningIdentity::all();
    ASSERT_EQ(listing.identities.size(), 1u);
    EXPECT_EQ(listing.identities.front().name(), seal.signerName);
    ASSERT_EQ(listing.unreadable.size(), std::size(broken));
    EXPECT_EQ(listing.unreadable.front(), folder / "b-not-json.json");
    EXPECT_TRUE(SigningIdentity::named(seal.signerName));
    EXPECT_FALSE(SigningIdentity::named("Someone Else"));
    EXPECT_TRUE(SigningIdentity::all(home.folder / "missing").identities.empty());
}

} // namespace
} // namespace tessra
