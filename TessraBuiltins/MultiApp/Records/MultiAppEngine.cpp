#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"

namespace tessra {

std::string_view localizedName(MultiAppEngine value) noexcept
{
    switch (value) {
    case MultiAppEngine::isolated: return "独立实例";
    case MultiAppEngine::native: return "原生多进程（旧）";
    case MultiAppEngine::profile: return "独立配置目录（旧）";
    case MultiAppEngine::clone: return "应用克隆";
    case MultiAppEngine::virtualized: return "系统级隔离";
    }
    return {};
}

} // namespace tessra
