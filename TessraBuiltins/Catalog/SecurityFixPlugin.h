#pragma once

#include "TessraCore/Host/BuiltinPluginDescriptor.h"
#include "TessraCore/Package/PluginManifest.h"

#include <string_view>

namespace tessra {

/// The built-in security fix. Its id is also the key of its text table.
struct SecurityFixPlugin final {
    SecurityFixPlugin() = delete;

    static constexpr std::string_view pluginID = "cn.tessra.plugin.securityfix";
    /// The native page the main window shows for it.
    static constexpr std::string_view pageIdentifier = "securityFix";

    [[nodiscard]] static PluginManifest manifest();
    /// The manifest and page; its pages call their services directly, so no commands.
    [[nodiscard]] static BuiltinPluginDescriptor descriptor();
};

} // namespace tessra
