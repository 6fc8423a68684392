#include "TessraBuiltins/MultiApp/Records/MultiAppInstanceUpdateState.h"

namespace tessra {

std::string_view localizedName(MultiAppInstanceUpdateState value) noexcept
{
    switch (value) {
    case MultiAppInstanceUpdateState::upToDate: return "最新";
    case MultiAppInstanceUpdateState::updateAvailable: return "发现更新";
    case MultiAppInstanceUpdateState::analyzing: return "正在分析";
    case MultiAppInstanceUpdateState::backingUp: return "正在备份";
    case MultiAppInstanceUpdateState::staging: return "正在创建副本";
    case MultiAppInstanceUpdateState::signing: return "正在签名";
    case MultiAppInstanceUpdateState::verifying: return "正在验证";
    case MultiAppInstanceUpdateState::readyToSwitch: return "等待切换";
    case MultiAppInstanceUpdateState::updating: return "正在更新";
    case MultiAppInstanceUpdateState::completed: return "更新成功";
    case MultiAppInstanceUpdateState::failed: return "更新失败";
    case MultiAppInstanceUpdateState::rolledBack: return "已回滚";
    }
    return {};
}

} // namespace tessra
