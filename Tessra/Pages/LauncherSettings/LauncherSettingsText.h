/*
 * Looks texts up under the launchpad plug-in's ID and converts them to QString, so callers pass
 * only a key. The formatting variant also takes the arguments to be filled into the text.
 */
#pragma once

#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Package/PluginText.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

/// The launcher settings page's texts, from the launchpad plug-in's table.
namespace tessra::LauncherSettingsText {

[[nodiscard]] inline QString string(std::string_view key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

[[nodiscard]] inline QString format(std::string_view key, const std::vector<SafeFormat::Argument>& arguments)
{
    return QString::fromStdString(PluginText::format(key, LauncherPlugin::pluginID, arguments));
}

} // namespace tessra::LauncherSettingsText
