#include "TessraCore/Package/Capability.h"

#include "TessraCore/Foundation/L10n.h"

namespace tessra {
namespace {

constexpr std::string_view kDisplayNameKeyPrefix = "capability.";

constexpr bool tableFollowsDeclarationOrder() noexcept
{
    const auto& entries = RawValueTable<Capability>::entries;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].value != static_cast<Capability>(index))
            return false;
    }
    return true;
}
static_assert(tableFollowsDeclarationOrder(), "the capability table is indexed by case");

const CapabilityEntry& entry(Capability capability) noexcept
{
    return RawValueTable<Capability>::entries[static_cast<std::size_t>(capability)];
}

} // namespace

PermissionRisk risk(Capability capability) noexcept
{
    return entry(capability).risk;
}

std::string_view localizedName(Capability capability) noexcept
{
    return entry(capability).localizedName;
}

std::string displayName(Capability capability)
{
    const std::string key = std::string(kDisplayNameKeyPrefix) + std::string(rawValue(capability));
    std::string text = L10n::string(key);
    if (text == key)
        return std::string(localizedName(capability));
    return text;
}

} // namespace tessra
