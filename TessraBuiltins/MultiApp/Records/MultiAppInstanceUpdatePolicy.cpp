#include "TessraBuiltins/MultiApp/Records/MultiAppInstanceUpdatePolicy.h"

namespace tessra {

std::string_view localizedName(MultiAppInstanceUpdatePolicy value) noexcept
{
    switch (value) {
    case MultiAppInstanceUpdatePolicy::automatic: return "自动更新";
    case MultiAppInstanceUpdatePolicy::confirmBeforeUpdate: return "确认后更新";
    case MultiAppInstanceUpdatePolicy::detectOnly: return "仅检测";
    case MultiAppInstanceUpdatePolicy::disabled: return "永不自动更新";
    }
    return {};
}

} // namespace tessra
