/*
 * Turns a risk level into the fixed Chinese phrase for its operation.
 */
#include "TessraBuiltins/MultiApp/Records/MultiAppRiskLevel.h"

namespace tessra {

std::string_view operationName(MultiAppRiskLevel value) noexcept
{
    switch (value) {
    case MultiAppRiskLevel::r0: return "扫描应用";
    case MultiAppRiskLevel::r1: return "启动原版应用";
    case MultiAppRiskLevel::r2: return "复制应用";
    case MultiAppRiskLevel::r3: return "修改 Bundle ID";
    case MultiAppRiskLevel::r4: return "修改嵌套组件身份";
    case MultiAppRiskLevel::r5: return "修改 Entitlements";
    case MultiAppRiskLevel::r6: return "移除或调整 Sandbox";
    case MultiAppRiskLevel::r7: return "修改系统级文件或权限";
    }
    // Reached only by a value outside r0 to r7, such as a cast 8; the caller then gets an empty
    // view.
    return {};
}

} // namespace tessra
