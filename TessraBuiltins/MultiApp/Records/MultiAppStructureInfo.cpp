/*
 * Answers whether a scanned bundle has nested code units, counts them per kind as text, and
 * converts the whole record to and from a JSON object. The two queries look at the same seven
 * lists, so the summary is empty exactly when hasNestedComponents is false.
 */
#include "TessraBuiltins/MultiApp/Records/MultiAppStructureInfo.h"

#include <utility>

namespace tessra {

bool MultiAppStructureInfo::hasNestedComponents() const noexcept
{
    // A new kind of nested unit must be added here and to the table in componentSummary, or the
    // two will disagree. The flags play no part: with hasElectronFramework set and all seven lists
    // empty, the result is false.
    return !frameworks.empty() || !helpers.empty() || !xpcServices.empty() || !plugIns.empty()
        || !appExtensions.empty() || !loginItems.empty() || !watchApps.empty();
}

std::vector<std::string> MultiAppStructureInfo::componentSummary() const
{
    // Holds pointers so that the lists are not copied; they point into this object and are used
    // only during the call. The order of the rows is the order of the summary.
    const std::pair<const std::vector<std::string>*, const char*> lists[] = {
        {&frameworks, " 个 Framework"}, {&helpers, " 个 Helper"},     {&xpcServices, " 个 XPC 服务"},
        {&plugIns, " 个 PlugIn"},       {&appExtensions, " 个扩展"},  {&loginItems, " 个登录项"},
        {&watchApps, " 个 Watch App"},
    };
    std::vector<std::string> summary;
    for (const auto& [list, noun] : lists) {
        // Empty lists are skipped rather than reported as 0. Two frameworks, no helpers and one
        // watch app give "2 个 Framework" and "1 个 Watch App"; the space that starts each noun
        // separates it from the number.
        if (!list->empty())
            summary.push_back(std::to_string(list->size()) + noun);
    }
    return summary;
}

void to_json(Json& json, const MultiAppStructureInfo& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "frameworks", value.frameworks);
    json::put(result, "helpers", value.helpers);
    json::put(result, "xpcServices", value.xpcServices);
    json::put(result, "plugIns", value.plugIns);
    json::put(result, "appExtensions", value.appExtensions);
    json::put(result, "loginItems", value.loginItems);
    json::put(result, "watchApps", value.watchApps);
    json::put(result, "appGroups", value.appGroups);
    json::put(result, "keychainAccessGroups", value.keychainAccessGroups);
    json::put(result, "hasProvisioningProfile", value.hasProvisioningProfile);
    json::put(result, "architectures", value.architectures);
    // Written from its own field, not worked out from the names in `frameworks`.
    json::put(result, "hasElectronFramework", value.hasElectronFramework);
    json = std::move(result);
}

// A list without entries still needs its key, since a missing key is not taken as an empty list.
// The caller's record is replaced only after the last field has been read.
void from_json(const Json& json, MultiAppStructureInfo& value)
{
    MultiAppStructureInfo result;
    result.frameworks = json::required<std::vector<std::string>>(json, "frameworks");
    result.helpers = json::required<std::vector<std::string>>(json, "helpers");
    result.xpcServices = json::required<std::vector<std::string>>(json, "xpcServices");
    result.plugIns = json::required<std::vector<std::string>>(json, "plugIns");
    result.appExtensions = json::required<std::vector<std::string>>(json, "appExtensions");
    result.loginItems = json::required<std::vector<std::string>>(json, "loginItems");
    result.watchApps = json::required<std::vector<std::string>>(json, "watchApps");
    result.appGroups = json::required<std::vector<std::string>>(json, "appGroups");
    result.keychainAccessGroups = json::required<std::vector<std::string>>(json, "keychainAccessGroups");
    result.hasProvisioningProfile = json::required<bool>(json, "hasProvisioningProfile");
    result.architectures = json::required<std::vector<std::string>>(json, "architectures");
    result.hasElectronFramework = json::required<bool>(json, "hasElectronFramework");
    value = std::move(result);
}

} // namespace tessra
