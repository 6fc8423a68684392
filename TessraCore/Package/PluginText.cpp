#include "TessraCore/Package/PluginText.h"

#include "TessraCore/Foundation/Localization.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Package/PluginCommandDeclaration.h"
#include "TessraCore/Package/PluginPermissionDeclaration.h"

namespace tessra::PluginText {

std::string string(std::string_view key, std::string_view pluginID)
{
    return PluginLocalizationStore::shared().string(key, pluginID, Localization::preferredLanguages());
}

std::string format(std::string_view key, std::string_view pluginID, const std::vector<SafeFormat::Argument>& arguments)
{
    return SafeFormat::format(string(key, pluginID), arguments);
}

std::string permissionReason(const PluginPermissionDeclaration& declaration, std::string_view pluginID)
{
    return PluginLocalizationStore::shared().permissionReason(declaration.id, pluginID, declaration.reason,
                                                              Localization::preferredLanguages());
}

std::string commandDescription(const PluginCommandDeclaration& declaration, std::string_view pluginID)
{
    return PluginLocalizationStore::shared().commandDescription(declaration.id, pluginID, declaration.description,
                                                                Localization::preferredLanguages());
}

} // namespace tessra::PluginText
