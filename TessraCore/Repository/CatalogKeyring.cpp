#include "TessraCore/Repository/CatalogKeyring.h"

#include "Platform/Crypto/Base64.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/SignatureVerifier.h"
#include "TessraCore/Repository/RepositoryCatalog.h"
#include "TessraCore/Repository/RepositoryConfig.h"

namespace tessra {

namespace {

constexpr std::string_view kPinnedOfficialKey = TESSRA_OFFICIAL_CATALOG_KEY;

/// An empty text counts as absent.
std::optional<std::string> present(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

} // namespace

CatalogKeyring::Keys CatalogKeyring::builtInKeys()
{
    Keys keys;
    if (!kPinnedOfficialKey.empty())
        keys.emplace(officialRepositoryID, kPinnedOfficialKey);
    return keys;
}

CatalogKeyring::CatalogKeyring(Keys keys) : m_keys(std::move(keys)) {}

std::optional<std::string> CatalogKeyring::trustedKey(const RepositoryConfig& repository) const
{
    const std::string_view id = repository.isOfficial() ? officialRepositoryID : std::string_view(repository.id);
    const auto found = m_keys.find(id);
    if (found == m_keys.end() || found->second.empty())
        return std::nullopt;
    return found->second;
}

bool CatalogKeyring::readsUnsigned(const RepositoryConfig& repository) const
{
    return repository.trust != RepositoryTrust::official && !trustedKey(repository);
}

void CatalogKeyring::verify(const RepositoryCatalog& catalog, std::string_view bytes,
                            const std::optional<std::string>& signature, const RepositoryConfig& repository) const
{
    const auto claimedKey = present(catalog.repository.publicKeyBase64);
    const auto signatureText = present(signature);
    const auto key = trustedKey(repository);

    if (repository.trust == RepositoryTrust::official) {
        if (!claimedKey)
            throw TessraError::verificationFailed("官方仓库目录缺少公钥");
        if (!signatureText)
            throw TessraError::verificationFailed("官方仓库目录缺少签名");
    } else {
        if (readsUnsigned(repository))
            return; // nothing to verify against: the catalog is read as it came
        if (!signatureText)
            throw TessraError::verificationFailed(repository.isOfficial() ? "官方仓库目录缺少签名" : "仓库目录缺少签名");
    }

    const auto signatureBytes = Base64::decoded(*signatureText);
    if (!signatureBytes)
        throw TessraError::verificationFailed("签名字段不是有效 Base64");
    // The catalog's own key is only tested for its form.
    if (claimedKey && !Base64::decoded(*claimedKey))
        throw TessraError::verificationFailed("公钥不是有效 Base64");
    if (!key)
        throw TessraError::verificationFailed("未配置官方仓库的受信公钥");
    const auto keyBytes = Base64::decoded(*key);
    if (!keyBytes)
        throw TessraError::verificationFailed("公钥不是有效 Base64");
    SignatureVerifier::verify(bytes, *signatureBytes, *keyBytes);
}

} // namespace tessra
