#pragma once

#include "TessraCore/Host/BuiltinPluginDescriptor.h"
#include "TessraCore/Package/PluginManifest.h"

#include <string_view>

namespace tessra {

/// The built-in launcher and its settings page. Its id is also the key of its text table.
struct LauncherPlugin final {
    LauncherPlugin() = delete;

    static constexpr std::string_view pluginID = "cn.tessra.plugin.launchpad";
    /// The native page the main window shows for it.
    static constexpr std::string_view pageIdentifier = "launcher";

    [[nodiscard]] static PluginManifest manifest();
    /// The manifest and page; its pages call their services directly, so no commands.
    [[nodiscard]] static BuiltinPluginDescriptor descriptor();
};

} // namespace tessra
