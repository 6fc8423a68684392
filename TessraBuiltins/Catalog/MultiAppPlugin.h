#pragma once

#include "TessraCore/Host/BuiltinPluginDescriptor.h"
#include "TessraCore/Package/PluginManifest.h"

#include <string_view>

namespace tessra {

/// The built-in multi-app manager. Its id is also the name of its data folder under
/// `PluginData` and the key of its text table.
struct MultiAppPlugin final {
    MultiAppPlugin() = delete;

    static constexpr std::string_view pluginID = "cn.tessra.plugin.multiapp";
    /// The native page the main window shows for it.
    static constexpr std::string_view pageIdentifier = "multiApp";

    /// Declares reading applications, running instances and copying applications, none
    /// of them low-risk, so no command runs before the user grants all three.
    [[nodiscard]] static PluginManifest manifest();
    /// The manifest, page and the sixteen "multiapp.*" commands.
    [[nodiscard]] static BuiltinPluginDescriptor descriptor();
};

} // namespace tessra
