#include "Platform/Seals/CodeSeal.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Ed25519PrivateKey.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Seals/SealAnchors.h"
#include "Platform/Seals/SealBody.h"
#include "Platform/Seals/SealCertificate.h"
#include "Platform/Seals/SealError.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace tessra::CodeSeal {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Entry = SealBody::Entry;

constexpr int kFormat = 1;
constexpr std::size_t kReadChunkBytes = 1024 * 1024;
constexpr mode_t kSealFileMode = 0644;
constexpr auto kExecutableBits = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

/// A file or folder being sealed or checked, and where its seal lives.
struct SealedObject {
    fs::path root;
    SealBody::Kind kind = SealBody::Kind::file;
    std::string sealFolder; ///< bundles: the seal's folder relative to the root, left out of the entries
    fs::path sealFile;
};

[[noreturn]] void throwSystemError(const std::string& what, const fs::path& path, int error)
{
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

SealedObject locate(const fs::path& code)
{
    std::error_code error;
    const fs::path real = fs::canonical(code, error);
    if (error) {
        const bool missing = error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
        throw SealError(missing ? SealStatus::objectNotFound : SealStatus::objectUnreadable,
                        code.string() + ": " + error.message());
    }
    const fs::file_status status = fs::status(real, error);
    if (error)
        throw SealError(SealStatus::objectUnreadable, code.string() + ": " + error.message());
    if (fs::is_regular_file(status))
        return {real, SealBody::Kind::file, {}, fs::path(real.string() + ".seal")};
    if (!fs::is_directory(status))
        throw SealError(SealStatus::objectUnsupported, code.string() + ": neither a regular file nor a folder");
    const bool hasContents = fs::symlink_status(real / "Contents", error).type() == fs::file_type::directory;
    std::string sealFolder = hasContents ? "Contents/_CodeSignature" : "_CodeSignature";
    fs::path sealFile = real / sealFolder / "seal.json";
    return {real, SealBody::Kind::bundle, std::move(sealFolder), std::move(sealFile)};
}

bool isExecutable(fs::perms permissions) noexcept
{
    return (permissions & kExecutableBits) != fs::perms::none;
}

/// Every entry below a bundle but its seal folder, without digests.
SealBody::Entries scanBundle(const SealedObject& object)
{
    SealBody::Entries entries;
    for (auto walk = fs::recursive_directory_iterator(object.root); walk != fs::recursive_directory_iterator(); ++walk) {
        std::string path = walk->path().lexically_relative(object.root).generic_string();
        if (path == object.sealFolder) {
            walk.disable_recursion_pending();
            continue;
        }
        const fs::file_status status = walk->symlink_status();
        Entry entry;
        switch (status.type()) {
        case fs::file_type::directory:
            continue;
        case fs::file_type::regular:
            entry.type = Entry::Type::file;
            entry.size = walk->file_size();
            entry.executable = isExecutable(status.permissions());
            break;
        case fs::file_type::symlink:
            entry.type = Entry::Type::symlink;
            entry.target = fs::read_symlink(walk->path()).string();
            break;
        default:
            entry.type = Entry::Type::other;
            break;
        }
        entries.emplace(std::move(path), std::move(entry));
    }
    return entries;
}

/// Reads a file in chunks, handing each to `consume`; a symbolic link is refused.
/// Throws `std::filesystem::filesystem_error`.
void readChunks(const fs::path& file, const std::function<void(const char*, std::size_t)>& consume)
{
    const FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!descriptor)
        throwSystemError("cannot open", file, errno);
    std::vector<char> chunk(kReadChunkBytes);
    for (;;) {
        const ssize_t count = ::read(descriptor.get(), chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throwSystemError("cannot read", file, errno);
        if (count == 0)
            return;
        consume(chunk.data(), static_cast<std::size_t>(count));
    }
}

/// The lowercase hexadecimal SHA-256 of a file.
std::string sha256Hex(const fs::path& file)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
    readChunks(file, [&](const char* bytes, std::size_t count) { EVP_DigestUpdate(context.get(), bytes, count); });
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string text;
    for (unsigned int index = 0; index < length; ++index) {
        text += kHexDigits[digest[index] >> 4];
        text += kHexDigits[digest[index] & 0x0f];
    }
    return text;
}

SealBody makeBody(const SealedObject& object, const std::string& identifier,
                  const std::optional<std::string>& entitlements)
{
    if (identifier.empty())
        throw SealError(SealStatus::invalidIdentity, "a seal needs a signing identifier");
    SealBody body;
    body.kind = object.kind;
    body.identifier = identifier;
    body.entitlements = entitlements;
    if (object.kind == SealBody::Kind::file) {
        body.size = fs::file_size(object.root);
        body.sha256 = sha256Hex(object.root);
        return body;
    }
    body.entries = scanBundle(object);
    for (auto& [path, entry] : body.entries) {
        if (entry.type == Entry::Type::other)
            throw SealError(SealStatus::resourceUnsealable, path + ": neither a regular file nor a symbolic link");
        if (entry.type == Entry::Type::symlink && !SealBody::linkStaysInside(path, entry.target))
            throw SealError(SealStatus::resourceUnsealable, path + ": links outside the bundle");
        if (entry.type == Entry::Type::file)
            entry.sha256 = sha256Hex(object.root / path);
    }
    return body;
}

/// Writes beside `target` and renames over it, so a reader sees the old seal or the new one.
void replaceFile(const fs::path& target, std::string_view bytes)
{
    fs::create_directories(target.parent_path());
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        throwSystemError("cannot create the seal", target, errno);
    const auto fail = [&](const char* what) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throwSystemError(what, target, error);
    };
    if (::fchmod(file.get(), kSealFileMode) != 0)
        fail("cannot set the seal's mode");
    try {
        writeAll(file.get(), bytes, target);
    } catch (const fs::filesystem_error&) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (::fsync(file.get()) != 0 || file.close() != 0)
        fail("cannot write the seal");
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        fail("cannot replace the seal");
    syncFolder(target.parent_path());
}

void writeSeal(const SealedObject& object, const Json& envelope)
{
    // A seal folder that is a link could carry the write out of the object.
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(object.sealFile.parent_path(), error)))
        throw SealError(SealStatus::resourceUnsealable, object.sealFile.parent_path().string() + ": the seal's folder is a link");
    replaceFile(object.sealFile, envelope.dump(2) + "\n");
}

/// A seal file as read, before anything in it is trusted.
struct Envelope {
    std::string body;
    std::optional<std::string> signature;
    std::optional<SealCertificate> certificate;
};

/// The seal file's text; nothing when there is no seal. Throws `SealError` (`sealUnreadable`).
std::optional<std::string> readSealFile(const fs::path& sealFile)
{
    std::error_code error;
    if (fs::symlink_status(sealFile, error).type() == fs::file_type::not_found)
        return std::nullopt;
    std::string text;
    try {
        readChunks(sealFile, [&](const char* bytes, std::size_t count) { text.append(bytes, count); });
    } catch (const fs::filesystem_error& failure) {
        throw SealError(SealStatus::sealUnreadable, failure.what());
    }
    return text;
}

std::optional<Envelope> parseEnvelope(const std::string& text)
{
    Json value;
    try {
        value = Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    if (!value.is_object())
        return std::nullopt;
    const auto format = value.find("format");
    const auto body = value.find("body");
    if (format == value.end() || !format->is_number_integer() || *format != kFormat || body == value.end()
        || !body->is_string())
        return std::nullopt;
    Envelope envelope;
    envelope.body = body->get<std::string>();
    const auto signature = value.find("signature");
    const auto certificate = value.find("certificate");
    // A team seal has both; an ad-hoc seal neither.
    if ((signature == value.end()) != (certificate == value.end()))
        return std::nullopt;
    if (signature == value.end())
        return envelope;
    if (!signature->is_string())
        return std::nullopt;
    envelope.signature = Base64::decoded(signature->get<std::string>());
    if (!envelope.signature)
        return std::nullopt;
    try {
        envelope.certificate = SealCertificate::fromJSON(*certificate);
    } catch (const SealError&) {
        return std::nullopt;
    }
    return envelope;
}

SealStatus compareFile(const SealedObject& object, const SealBody& body)
{
    if (fs::file_size(object.root) != body.size || sha256Hex(object.root) != body.sha256)
        return SealStatus::resourceModified;
    return SealStatus::ok;
}

bool sameShape(const Entry& sealed, const Entry& found) noexcept
{
    if (sealed.type != found.type)
        return false;
    if (sealed.type == Entry::Type::symlink)
        return sealed.target == found.target;
    return sealed.size == found.size && sealed.executable == found.executable;
}

SealStatus compareBundle(const SealedObject& object, const SealBody& body)
{
    const SealBody::Entries found = scanBundle(object);
    for (const auto& [path, entry] : found) {
        if (!body.entries.contains(path))
            return SealStatus::resourceAdded;
    }
    for (const auto& [path, entry] : body.entries) {
        if (!found.contains(path))
            return SealStatus::resourceMissing;
    }
    for (const auto& [path, entry] : body.entries) {
        if (!sameShape(entry, found.at(path)))
            return SealStatus::resourceModified;
    }
    for (const auto& [path, entry] : body.entries) {
        if (entry.type == Entry::Type::file && sha256Hex(object.root / path) != entry.sha256)
            return SealStatus::resourceModified;
    }
    return SealStatus::ok;
}

/// The code on disk against the body; an entry that cannot be walked or read is `resourceUnreadable`.
SealStatus compareContents(const SealedObject& object, const SealBody& body) noexcept
{
    try {
        return object.kind == SealBody::Kind::file ? compareFile(object, body) : compareBundle(object, body);
    } catch (const std::exception&) {
        return SealStatus::resourceUnreadable;
    }
}

/// The contents of a team seal whose certificate no anchor signed: the body's signature
/// under the key the certificate names, then the entries. Says nothing about the team.
SealStatus contentsUnderNamedKey(const SealedObject& object, const Envelope& envelope, const SealBody& body)
{
    const auto claims = envelope.certificate->unverifiedClaims();
    if (!claims)
        return SealStatus::sealMalformed;
    if (!claims->signerKey.isValidSignature(*envelope.signature, envelope.body))
        return SealStatus::signatureInvalid;
    return compareContents(object, body);
}

/// The validity of a located object; fills in what the seal says as it is learnt.
SealStatus verify(const SealedObject& object, const SealAnchors& anchors, SealCheck& result)
{
    const auto text = readSealFile(object.sealFile);
    if (!text)
        return SealStatus::notSealed;
    const auto envelope = parseEnvelope(*text);
    const auto body = envelope ? SealBody::parse(envelope->body) : std::nullopt;
    if (!body || body->kind != object.kind)
        return SealStatus::sealMalformed;
    result.identifier = body->identifier;
    result.entitlements = body->entitlements;
    result.adHoc = !envelope->certificate;
    if (envelope->certificate) {
        const auto claims = envelope->certificate->verifiedClaims(anchors);
        if (!claims) {
            result.contentsValidity = contentsUnderNamedKey(object, *envelope, *body);
            return SealStatus::certificateUntrusted;
        }
        if (!claims->signerKey.isValidSignature(*envelope->signature, envelope->body))
            return SealStatus::signatureInvalid;
        result.teamIdentifier = claims->team;
        result.signerName = claims->signerName;
    }
    return compareContents(object, *body);
}

Json envelopeFor(const SealBody& body)
{
    return {{"format", kFormat}, {"body", body.text()}};
}

} // namespace

std::filesystem::path sealLocation(const std::filesystem::path& code)
{
    return locate(code).sealFile;
}

SealCheck check(const std::filesystem::path& code, const SealAnchors& anchors) noexcept
{
    SealCheck result;
    std::optional<SealedObject> object;
    try {
        object = locate(code);
    } catch (const SealError& error) {
        result.openStatus = result.validity = error.status();
        return result;
    } catch (const std::exception&) {
        result.openStatus = result.validity = SealStatus::objectUnreadable;
        return result;
    }
    try {
        result.validity = verify(*object, anchors, result);
    } catch (const SealError& error) {
        result.validity = error.status();
    } catch (const std::exception&) {
        result.validity = SealStatus::resourceUnreadable;
    }
    if (!result.contentsValidity && result.validity != SealStatus::notSealed)
        result.contentsValidity = result.validity;
    return result;
}

void sealAdHoc(const std::filesystem::path& code, const std::string& identifier,
               const std::optional<std::string>& entitlements)
{
    const SealedObject object = locate(code);
    writeSeal(object, envelopeFor(makeBody(object, identifier, entitlements)));
}

void sealForTeam(const std::filesystem::path& code, const std::string& identifier,
                 const Ed25519PrivateKey& signerKey, const SealCertificate& certificate,
                 const std::optional<std::string>& entitlements)
{
    const auto claims = certificate.unverifiedClaims();
    if (!claims)
        throw SealError(SealStatus::sealMalformed, "the certificate's content is not a certificate");
    if (!(claims->signerKey == signerKey.publicKey()))
        throw SealError(SealStatus::keyMismatch, "the signing key is not the key the certificate names");
    const SealedObject object = locate(code);
    const SealBody body = makeBody(object, identifier, entitlements);
    Json envelope = envelopeFor(body);
    const std::string& bodyText = envelope["body"].get_ref<const std::string&>();
    envelope["signature"] = Base64::encoded(signerKey.signature(bodyText));
    envelope["certificate"] = certificate.toJSON();
    writeSeal(object, envelope);
}

} // namespace tessra::CodeSeal
