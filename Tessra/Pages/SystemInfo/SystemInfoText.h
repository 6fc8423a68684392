#pragma once

#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"
#include "TessraBuiltins/SystemInfo/SystemInfoSnapshot.h"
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

/// The snapshot's value texts from the same table, so they come in the page's language.
[[nodiscard]] inline const SystemInfoSnapshot::Texts& snapshotTexts()
{
    static const SystemInfoSnapshot::Texts texts = [](std::string_view key,
                                                      const std::vector<SafeFormat::Argument>& arguments) {
        return PluginText::format(key, SystemInfoPlugin::pluginID, arguments);
    };
    return texts;
}

} // namespace tessra::SystemInfoText
