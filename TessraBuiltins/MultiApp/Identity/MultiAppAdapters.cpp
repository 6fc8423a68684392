#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"

#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"

#include <algorithm>

namespace tessra {
namespace {

constexpr std::string_view kGenericID = "generic";

std::vector<MultiAppAdapter> makeTable()
{
    return {
        {"chromium", "Chromium 内核浏览器", "1.0", true, "--user-data-dir=%@",
         {"org.chromium.", "com.google.Chrome", "com.microsoft.edgemac", "com.brave.Browser"}, false,
         {"每个实例通过 --user-data-dir 使用自己的用户数据目录。"}},
        {"electron", "Electron 应用", "1.0", true, "--user-data-dir=%@", {}, true,
         {"Electron 应用可通过 --user-data-dir 把数据放进实例自己的目录。"}},
        {"wechat", "微信", "1.0", false, std::nullopt, {"com.tencent.xinWeChat"}, false,
         {"微信没有配置目录参数，只有应用克隆能让实例使用独立的数据。"}},
        {"wecom", "企业微信", "1.0", false, std::nullopt, {"com.tencent.WeWorkMac"}, false,
         {"企业微信没有配置目录参数，只有应用克隆能让实例使用独立的数据。"}},
        {std::string(kGenericID), "通用应用", "1.0", false, std::nullopt, {}, false,
         {"没有已知的配置目录参数，数据隔离取决于应用克隆的新身份。"}},
    };
}

bool matches(const MultiAppAdapter& adapter, const MultiAppApplication& application)
{
    if (adapter.requiresElectronFramework)
        return application.structure.hasElectronFramework;
    return std::ranges::any_of(adapter.bundleIdentifierPrefixes, [&](const std::string& prefix) {
        return application.bundleIdentifier.starts_with(prefix);
    });
}

} // namespace

const std::vector<MultiAppAdapter>& MultiAppAdapters::all() noexcept
{
    static const std::vector<MultiAppAdapter> table = makeTable();
    return table;
}

std::optional<MultiAppAdapter> MultiAppAdapters::adapter(std::string_view id)
{
    for (const auto& entry : all()) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

MultiAppAdapter MultiAppAdapters::adapter(const MultiAppApplication& application) noexcept
{
    const MultiAppAdapter* generic = nullptr;
    for (const auto& entry : all()) {
        if (entry.id == kGenericID) {
            generic = &entry;
            continue;
        }
        if (matches(entry, application))
            return entry;
    }
    return *generic;
}

} // namespace tessra
