#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"

#include "TessraBuiltins/Catalog/BuiltinManifest.h"

#include <string>

namespace tessra {

PluginManifest SystemInfoPlugin::manifest()
{
    return BuiltinManifest{
        .id = std::string(pluginID),
        .name = "系统信息",
        .description = "查看本机型号、处理器、内存、存储、电池、网络与显示器信息。",
        .category = "system",
        .icon = "info.circle",
        .navigationGroup = "group.system",
        .navigationOrder = 10,
        .permissions = {
            {"system.info.read", "读取设备型号、处理器、内存、存储、电池与显示器信息。", PermissionRisk::low},
            {"network.read", "读取网络接口、IPv4 地址与网关。", PermissionRisk::low},
        },
    }
        .make();
}

BuiltinPluginDescriptor SystemInfoPlugin::descriptor()
{
    return BuiltinPluginDescriptor{manifest(), std::string(pageIdentifier), {}};
}

} // namespace tessra
