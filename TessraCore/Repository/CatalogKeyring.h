#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tessra {

struct RepositoryCatalog;
struct RepositoryConfig;

/// The trusted keys of catalogs, held outside every catalog, and the rule that checks a
/// catalog's signature with them. The key a catalog names itself is never used to verify it.
/// Immutable after construction; any thread.
class CatalogKeyring final {
public:
    /// Repository id → Base64 text of an Ed25519 public key. The entry "official" is the key
    /// of the official repositories (id "official" or trust official); an empty text counts
    /// as no key.
    using Keys = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view officialRepositoryID = "official";

    /// The keys the build pins: the official key of the build setting under "official",
    /// when the build sets one.
    [[nodiscard]] static Keys builtInKeys();

    explicit CatalogKeyring(Keys keys = builtInKeys());

    /// The Base64 key that verifies the catalogs of `repository`: the official key for id
    /// "official" or trust official, else the key given for its id; nothing when none is.
    [[nodiscard]] std::optional<std::string> trustedKey(const RepositoryConfig& repository) const;

    /// True when catalogs of `repository` are taken without any signature check: trust
    /// developer and no trusted key.
    [[nodiscard]] bool readsUnsigned(const RepositoryConfig& repository) const;

    /// Checks `bytes`, the catalog document exactly as received and decoded as `catalog`,
    /// against `signature` (Base64; empty or nothing is no signature). A repository with a
    /// trusted key is always verified under it; only one without may be read unsigned, and
    /// only at trust developer. Throws `TessraError::verificationFailed`.
    void verify(const RepositoryCatalog& catalog, std::string_view bytes, const std::optional<std::string>& signature,
                const RepositoryConfig& repository) const;

private:
    const Keys m_keys;
};

} // namespace tessra
