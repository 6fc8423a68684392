#pragma once

#include "TessraCore/Foundation/RawValue.h"
#include "TessraCore/Package/PermissionRisk.h"

#include <string>
#include <string_view>

namespace tessra {

/// A host facility a plug-in may be granted. The raw value is the capability id
/// used in manifests, grants and errors.
enum class Capability {
    systemInfoRead,
    networkRead,
    networkConfigure,
    filesUserSelectedRead,
    filesUserSelectedWrite,
    hostsRead,
    hostsWrite,
    applicationsInspect,
    applicationsModifyCopy,
    accessibilityControl,
    loginItemManage,
    privilegedOperation,
    processExecute,
    notificationsPost,
    clipboardWrite,
    systemActions,
};

/// One row of the capability list: id, built-in name and risk.
struct CapabilityEntry {
    Capability value;
    std::string_view rawValue;
    std::string_view localizedName;
    PermissionRisk risk;
};

template <>
struct RawValueTable<Capability> {
    static constexpr std::array entries{
        CapabilityEntry{Capability::systemInfoRead, "system.info.read", "读取系统信息", PermissionRisk::low},
        CapabilityEntry{Capability::networkRead, "network.read", "读取网络状态", PermissionRisk::low},
        CapabilityEntry{Capability::networkConfigure, "network.configure", "修改网络设置", PermissionRisk::high},
        CapabilityEntry{Capability::filesUserSelectedRead, "files.user-selected.read", "读取用户选择的文件", PermissionRisk::medium},
        CapabilityEntry{Capability::filesUserSelectedWrite, "files.user-selected.write", "写入用户选择的文件", PermissionRisk::medium},
        CapabilityEntry{Capability::hostsRead, "hosts.read", "读取 Hosts", PermissionRisk::medium},
        CapabilityEntry{Capability::hostsWrite, "hosts.write", "修改 Hosts", PermissionRisk::high},
        CapabilityEntry{Capability::applicationsInspect, "applications.inspect", "检查应用信息", PermissionRisk::medium},
        CapabilityEntry{Capability::applicationsModifyCopy, "applications.modify-copy", "修改应用副本", PermissionRisk::high},
        CapabilityEntry{Capability::accessibilityControl, "accessibility.control", "辅助功能控制", PermissionRisk::high},
        CapabilityEntry{Capability::loginItemManage, "login-item.manage", "管理登录项", PermissionRisk::high},
        CapabilityEntry{Capability::privilegedOperation, "privileged.operation", "执行特权操作", PermissionRisk::high},
        CapabilityEntry{Capability::processExecute, "process.execute", "执行外部命令", PermissionRisk::medium},
        CapabilityEntry{Capability::notificationsPost, "notifications.post", "发送系统通知", PermissionRisk::low},
        CapabilityEntry{Capability::clipboardWrite, "clipboard.write", "写入剪贴板", PermissionRisk::low},
        CapabilityEntry{Capability::systemActions, "system.actions", "执行系统操作", PermissionRisk::medium},
    };
};

/// Whether a grant of the capability needs the user's approval (medium, high) or not (low).
[[nodiscard]] PermissionRisk risk(Capability capability) noexcept;

/// The built-in (Chinese) name.
[[nodiscard]] std::string_view localizedName(Capability capability) noexcept;

/// The name to show: the host string table's entry "capability.<id>" when it has
/// one, else the built-in name.
[[nodiscard]] std::string displayName(Capability capability);

} // namespace tessra
