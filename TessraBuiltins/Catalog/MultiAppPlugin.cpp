#include "TessraBuiltins/Catalog/MultiAppPlugin.h"

#include "TessraBuiltins/Catalog/BuiltinCommandTable.h"
#include "TessraBuiltins/Catalog/BuiltinManifest.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppCommands.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace tessra {
namespace {

struct Command {
    const char* id;
    const char* description;
    BuiltinPluginDescriptor::Handler handler;
};

constexpr std::size_t kCommandCount = 16;

const std::array<Command, kCommandCount>& commands()
{
    using C = MultiAppCommands;
    static const std::array<Command, kCommandCount> table{{
        {"multiapp.app.list", "列出扫描缓存中的应用", &C::handleAppList},
        {"multiapp.app.scan", "扫描应用目录", &C::handleAppScan},
        {"multiapp.app.info", "查看应用信息（参数：Bundle ID 或路径）", &C::handleAppInfo},
        {"multiapp.inspect", "诊断应用多开兼容性", &C::handleInspect},
        {"multiapp.instance.list", "列出多开实例", &C::handleInstanceList},
        {"multiapp.instance.info", "查看实例详情（参数：实例 UUID）", &C::handleInstanceInfo},
        {"multiapp.instance.rebundle", "为旧版克隆实例重建 Bundle ID 并重新签名", &C::handleInstanceRebundle},
        {"multiapp.launch", "启动实例", &C::handleLaunch},
        {"multiapp.stop", "停止实例", &C::handleStop},
        {"multiapp.isolation", "查看实例隔离报告", &C::handleIsolation},
        {"multiapp.update.check", "检测原版应用更新", &C::handleUpdateCheck},
        {"multiapp.update.apply", "同步指定实例到原版新版本", &C::handleUpdateApply},
        {"multiapp.backup", "备份实例", &C::handleBackup},
        {"multiapp.rollback", "回滚实例应用版本", &C::handleRollback},
        {"multiapp.adapter.list", "列出应用适配器", &C::handleAdapterList},
        {"multiapp.doctor", "检查多开管理器运行环境", &C::handleDoctor},
    }};
    return table;
}

template <std::size_t... Index>
BuiltinCommandTable commandTable(std::index_sequence<Index...>)
{
    const auto& table = commands();
    return builtinCommandTable({{table[Index].id, table[Index].handler}...});
}

} // namespace

PluginManifest MultiAppPlugin::manifest()
{
    PluginManifest manifest = BuiltinManifest{
        .id = std::string(pluginID),
        .name = "多开管理器",
        .description = "扫描 macOS 应用，诊断多开兼容性，创建与管理应用实例，检测并同步原版更新。",
        .category = "productivity",
        .icon = "square.on.square",
        .navigationGroup = "group.productivity",
        .navigationOrder = 20,
        .permissions = {
            {"applications.inspect", "读取已安装应用的 Bundle、签名与沙盒信息，用于兼容性诊断。", PermissionRisk::medium},
            {"process.execute", "启动和停止用户创建的多开实例，并读取进程状态。", PermissionRisk::medium},
            {"applications.modify-copy", "把应用复制到 Tessra 数据目录中的实例目录，用于创建克隆实例和同步原版更新。",
             PermissionRisk::high},
        },
    }
                                  .make();
    for (const auto& command : commands())
        manifest.commands.push_back({command.id, command.description});
    return manifest;
}

BuiltinPluginDescriptor MultiAppPlugin::descriptor()
{
    return BuiltinPluginDescriptor{manifest(), std::string(pageIdentifier),
                                   commandTable(std::make_index_sequence<kCommandCount>())};
}

} // namespace tessra
