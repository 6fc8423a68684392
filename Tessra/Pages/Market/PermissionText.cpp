/*
 * Turns a declaration into display text by delegating to the core's lookups.
 */
#include "Tessra/Pages/Market/PermissionText.h"

#include "TessraCore/Foundation/RawValue.h"
#include "TessraCore/Package/Capability.h"
#include "TessraCore/Package/PluginPermissionDeclaration.h"
#include "TessraCore/Package/PluginText.h"

namespace tessra::PermissionText {

std::string capabilityName(std::string_view id)
{
    // An id that matches no known capability is no error: it is returned unchanged, so the row
    // still names what is requested.
    if (const std::optional<Capability> capability = fromRawValue<Capability>(id))
        return displayName(*capability);
    return std::string(id);
}

std::string reason(const PluginPermissionDeclaration& declaration, std::string_view pluginID)
{
    return PluginText::permissionReason(declaration, pluginID);
}

} // namespace tessra::PermissionText
