#pragma once

#include "TessraBuiltins/Catalog/SecurityFixPlugin.h"
#include "TessraCore/Package/PluginText.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

/// The security fix page's texts, from its own plug-in table.
namespace tessra::SecurityFixText {

[[nodiscard]] inline QString string(std::string_view key)
{
    return QString::fromStdString(PluginText::string(key, SecurityFixPlugin::pluginID));
}

[[nodiscard]] inline QString format(std::string_view key, const std::vector<SafeFormat::Argument>& arguments)
{
    return QString::fromStdString(PluginText::format(key, SecurityFixPlugin::pluginID, arguments));
}

} // namespace tessra::SecurityFixText
