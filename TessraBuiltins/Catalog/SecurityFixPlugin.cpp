#include "TessraBuiltins/Catalog/SecurityFixPlugin.h"

#include "TessraBuiltins/Catalog/BuiltinManifest.h"

#include <string>

namespace tessra {

PluginManifest SecurityFixPlugin::manifest()
{
    return BuiltinManifest{
        .id = std::string(pluginID),
        .name = "安全修复",
        .description = "开启或关闭任何来源，并修复被系统拦截或提示已损坏的应用。",
        .category = "system",
        .icon = "lock.shield",
        .navigationGroup = "group.system",
        .navigationOrder = 30,
        .permissions = {},
    }
        .make();
}

BuiltinPluginDescriptor SecurityFixPlugin::descriptor()
{
    return BuiltinPluginDescriptor{manifest(), std::string(pageIdentifier), {}};
}

} // namespace tessra
