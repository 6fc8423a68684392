#pragma once

#include "TessraBuiltins/Catalog/AppManagerPlugin.h"
#include "TessraCore/Package/PluginText.h"

#include <QString>

#include <string>
#include <string_view>

/// The application manager's texts, from its own plug-in table.
namespace tessra::AppManagerText {

[[nodiscard]] inline QString string(std::string_view key)
{
    return QString::fromStdString(PluginText::string(key, AppManagerPlugin::pluginID));
}

} // namespace tessra::AppManagerText
