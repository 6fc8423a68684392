#pragma once

#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"
#include "TessraCore/Package/PluginText.h"

#include <QString>

#include <string_view>
#include <vector>

/// The system information page's texts, from its own plug-in table.
namespace tessra::SystemInfoText {

[[nodiscard]] inline QString string(std::string_view key)
{
    return QString::fromStdString(PluginText::string(key, SystemInfoPlugin::pluginID));
}

[[nodiscard]] inline QString format(std::string_view key, const std::vector<SafeFormat::Argument>& arguments)
{
    return QString::fromStdString(PluginText::format(key, SystemInfoPlugin::pluginID, arguments));
}

} // namespace tessra::SystemInfoText
