#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityGrade.h"

namespace tessra {

std::string_view verdict(MultiAppCompatibilityGrade value) noexcept
{
    switch (value) {
    case MultiAppCompatibilityGrade::a: return "有明确证据支持多开与隔离，推荐使用";
    case MultiAppCompatibilityGrade::b: return "多开可用，部分数据可能共享";
    case MultiAppCompatibilityGrade::c: return "存在明显限制，需要人工确认";
    case MultiAppCompatibilityGrade::d: return "无法保证安全运行，不推荐";
    case MultiAppCompatibilityGrade::f: return "已确认存在严重兼容性问题，禁止自动执行";
    }
    return {};
}

} // namespace tessra
