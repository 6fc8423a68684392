#include "Platform/Seals/SigningIdentity.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Files/UserFolders.h"
#include "Platform/Seals/SealError.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr mode_t kIdentityFileMode = 0600;

[[noreturn]] void malformed(const std::string& reason)
{
    throw SealError(SealStatus::sealMalformed, reason);
}

std::string stringField(const Json& value, const char* key)
{
    const auto it = value.find(key);
    if (it == value.end() || !it->is_string())
        malformed(std::string("the identity has no ") + key);
    return it->get<std::string>();
}

std::string readWhole(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throwFileError("open", file, errno != 0 ? errno : EIO);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    if (stream.bad())
        throwFileError("read", file, EIO);
    return bytes.str();
}

} // namespace

SigningIdentity::SigningIdentity(Ed25519PrivateKey signerKey, SealCertificate certificate)
    : m_signerKey(std::move(signerKey))
    , m_certificate(std::move(certificate))
{
    const auto claims = m_certificate.unverifiedClaims();
    if (!claims)
        malformed("the certificate's content is not a certificate");
    if (!(claims->signerKey == m_signerKey.publicKey()))
        throw SealError(SealStatus::keyMismatch, "the signing key is not the key the certificate names");
    m_name = claims->signerName;
    m_team = claims->team;
}

std::string SigningIdentity::fingerprint() const
{
    const std::string text = m_certificate.text();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("SHA-1 is not available");
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int index = 0; index < length; ++index) {
        hex += kHexDigits[digest[index] >> 4];
        hex += kHexDigits[digest[index] & 0x0f];
    }
    return hex;
}

fs::path SigningIdentity::folder()
{
    return UserFolders::applicationSupportDirectory() / "tessra-platform" / "identities";
}

SigningIdentity SigningIdentity::read(const fs::path& file)
{
    Json value;
    try {
        value = Json::parse(readWhole(file));
    } catch (const Json::exception&) {
        malformed(file.string() + ": not JSON");
    }
    if (!value.is_object() || !value.contains("certificate"))
        malformed(file.string() + ": not an identity");
    const auto seed = Base64::decoded(stringField(value, "signerKey"));
    if (!seed || seed->size() != Ed25519PrivateKey::kRawSizeBytes)
        malformed(file.string() + ": the signer key is not a 32-byte seed");
    std::optional<Ed25519PrivateKey> key;
    try {
        key.emplace(*seed);
    } catch (const std::exception&) {
        malformed(file.string() + ": the signer key is refused");
    }
    SigningIdentity identity(std::move(*key), SealCertificate::fromJSON(value.at("certificate")));
    if (stringField(value, "name") != identity.name() || stringField(value, "team") != identity.team())
        malformed(file.string() + ": name or team differ from the certificate's");
    return identity;
}

void SigningIdentity::write(const fs::path& file) const
{
    const Json value = {
        {"certificate", m_certificate.toJSON()},
        {"name", m_name},
        {"signerKey", Base64::encoded(m_signerKey.rawRepresentation())},
        {"team", m_team},
    };
    fs::create_directories(file.parent_path());
    FileDescriptor descriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                     kIdentityFileMode));
    if (!descriptor)
        throwFileError("create", file, errno);
    try {
        writeAll(descriptor.get(), value.dump(2) + "\n", file);
        if (descriptor.close() != 0)
            throwFileError("close", file, errno);
    } catch (const fs::filesystem_error&) {
        ::unlink(file.c_str());
        throw;
    }
}

SigningIdentity::Listing SigningIdentity::all(const fs::path& folder)
{
    Listing listing;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".json" && !entry->path().filename().string().starts_with('.'))
            files.push_back(entry->path());
    }
    std::ranges::sort(files);
    for (const auto& file : files) {
        try {
            listing.identities.push_back(read(file));
        } catch (const std::exception&) {
            listing.unreadable.push_back(file);
        }
    }
    return listing;
}

std::optional<SigningIdentity> SigningIdentity::named(const std::string& name, const fs::path& folder)
{
    for (auto& identity : all(folder).identities) {
        if (identity.name() == name)
            return std::move(identity);
    }
    return std::nullopt;
}

} // namespace tessra
