#include "TessraBuiltins/MultiApp/Identity/NameBasedUuid.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace tessra::NameBasedUuid {
namespace {

/// `Uuid` is made only from text, so the bytes go through their canonical form.
Uuid fromBytes(const std::array<std::uint8_t, 16>& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0f]);
    }
    return *Uuid::parse(text);
}

} // namespace

Uuid urlNamespace()
{
    return *Uuid::parse("6BA7B811-9DAD-11D1-80B4-00C04FD430C8");
}

Uuid make(const Uuid& nameSpace, std::string_view name)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1
        || EVP_DigestUpdate(context.get(), nameSpace.bytes().data(), nameSpace.bytes().size()) != 1
        || EVP_DigestUpdate(context.get(), name.data(), name.size()) != 1
        || EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length < 16)
        throw std::runtime_error("SHA-1 不可用");
    std::array<std::uint8_t, 16> bytes{};
    std::copy_n(digest.begin(), bytes.size(), bytes.begin());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x50);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    return fromBytes(bytes);
}

} // namespace tessra::NameBasedUuid
