#include "TessraBuiltins/Catalog/AppManagerPlugin.h"

#include "TessraBuiltins/Catalog/BuiltinManifest.h"

#include <string>

namespace tessra {

PluginManifest AppManagerPlugin::manifest()
{
    return BuiltinManifest{
        .id = std::string(pluginID),
        .name = "应用管理",
        .description = "浏览已安装的应用及其占用空间，打开、移到废纸篓并清理残留数据。",
        .category = "system",
        .icon = "square.grid.3x3",
        .navigationGroup = "group.system",
        .navigationOrder = 20,
        .permissions = {},
    }
        .make();
}

BuiltinPluginDescriptor AppManagerPlugin::descriptor()
{
    return BuiltinPluginDescriptor{manifest(), std::string(pageIdentifier), {}};
}

} // namespace tessra
