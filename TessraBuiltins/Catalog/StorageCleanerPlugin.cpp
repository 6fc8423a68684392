#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"

#include "TessraBuiltins/Catalog/BuiltinManifest.h"

#include <string>

namespace tessra {

PluginManifest StorageCleanerPlugin::manifest()
{
    return BuiltinManifest{
        .id = std::string(pluginID),
        .name = "存储清理",
        .description = "清理缓存、日志与开发工具缓存，清空废纸篓并找出大文件。",
        .category = "files",
        .icon = "internaldrive",
        .navigationGroup = "group.file",
        .navigationOrder = 10,
        .permissions = {},
    }
        .make();
}

BuiltinPluginDescriptor StorageCleanerPlugin::descriptor()
{
    return BuiltinPluginDescriptor{manifest(), std::string(pageIdentifier), {}};
}

} // namespace tessra
