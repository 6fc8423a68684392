#pragma once

#include "Platform/Crypto/Ed25519PrivateKey.h"
#include "Platform/Seals/SealCertificate.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// A named signer that can seal code for its team: the certificate an anchor issued and
/// the signer's private key. Kept one per file in the identity folder, in place of a
/// keychain:
///
///     {"certificate": <SealCertificate's stored form>, "name": "<signer name>",
///      "signerKey": "<Base64 of the 32-byte private seed>", "team": "<team>"}
///
/// Name and team must be those the certificate states, and the key the one it certifies.
/// The file holds a secret: it is created 0600 and never read into a log.
class SigningIdentity final {
public:
    /// Throws `SealError` (`sealMalformed`) for a certificate whose content is not one,
    /// (`keyMismatch`) when `signerKey` is not the key it certifies.
    SigningIdentity(Ed25519PrivateKey signerKey, SealCertificate certificate);

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const std::string& team() const noexcept { return m_team; }
    [[nodiscard]] const Ed25519PrivateKey& signerKey() const noexcept { return m_signerKey; }
    [[nodiscard]] const SealCertificate& certificate() const noexcept { return m_certificate; }

    /// 40 upper-case hexadecimal digits: the SHA-1 of the certificate's stored text.
    [[nodiscard]] std::string fingerprint() const;

    /// `$XDG_DATA_HOME/tessra-platform/identities`.
    [[nodiscard]] static std::filesystem::path folder();

    /// Reads one identity file. Throws `SealError` (`sealMalformed`, `keyMismatch`) for a
    /// file that does not decode, `std::filesystem::filesystem_error` for one that cannot be read.
    [[nodiscard]] static SigningIdentity read(const std::filesystem::path& file);

    /// Writes a new identity file, 0600 from the start; an existing file is never replaced.
    /// Throws `std::filesystem::filesystem_error`.
    void write(const std::filesystem::path& file) const;

    struct Listing {
        std::vector<SigningIdentity> identities;
        /// The "*.json" files that could not be read or decoded.
        std::vector<std::filesystem::path> unreadable;
    };

    /// Every "*.json" file of `folder`, in file-name order; a missing folder holds none.
    [[nodiscard]] static Listing all(const std::filesystem::path& folder = SigningIdentity::folder());

    /// The first identity of `all(folder)` called `name`.
    [[nodiscard]] static std::optional<SigningIdentity> named(const std::string& name,
                                                              const std::filesystem::path& folder = SigningIdentity::folder());

private:
    Ed25519PrivateKey m_signerKey;
    SealCertificate m_certificate;
    std::string m_name;
    std::string m_team;
};

} // namespace tessra
