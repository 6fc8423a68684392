#include "TessraBuiltins/Catalog/LauncherPlugin.h"

#include "TessraBuiltins/Catalog/BuiltinManifest.h"

#include <string>

namespace tessra {

PluginManifest LauncherPlugin::manifest()
{
    return BuiltinManifest{
        .id = std::string(pluginID),
        .name = "启动台",
        .description = "全屏显示应用与多开实例，支持搜索、分组和快捷键呼出。",
        .category = "productivity",
        .icon = "square.grid.2x2",
        .navigationGroup = "group.productivity",
        .navigationOrder = 10,
        .permissions = {},
    }
        .make();
}

BuiltinPluginDescriptor LauncherPlugin::descriptor()
{
    return BuiltinPluginDescriptor{manifest(), std::string(pageIdentifier), {}};
}

} // namespace tessra
