#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"

#include <string_view>

namespace tessra {
namespace {

std::string_view prefix(MultiAppError::Case errorCase) noexcept
{
    switch (errorCase) {
    case MultiAppError::Case::invalidArguments: return "参数错误：";
    case MultiAppError::Case::notFound: return "未找到目标：";
    case MultiAppError::Case::incompatible: return "不兼容：";
    case MultiAppError::Case::permissionDenied: return "权限不足：";
    case MultiAppError::Case::signingFailed: return "签名失败：";
    case MultiAppError::Case::backupFailed: return "备份失败：";
    case MultiAppError::Case::updateFailed: return "更新失败：";
    case MultiAppError::Case::rollbackFailed: return "回滚失败：";
    case MultiAppError::Case::taskRunning: return "任务仍在运行：";
    case MultiAppError::Case::confirmationRequired: return "需要用户确认：";
    case MultiAppError::Case::operationFailed: return "操作失败：";
    case MultiAppError::Case::cancelled: return {};
    }
    return {};
}

std::string description(MultiAppError::Case errorCase, const std::string& message)
{
    if (errorCase == MultiAppError::Case::cancelled)
        return "用户取消";
    return std::string(prefix(errorCase)) + message;
}

} // namespace

MultiAppError::MultiAppError(Case errorCase, std::string message)
    : m_case(errorCase)
    , m_message(std::move(message))
    , m_description(description(m_case, m_message))
{
}

} // namespace tessra
