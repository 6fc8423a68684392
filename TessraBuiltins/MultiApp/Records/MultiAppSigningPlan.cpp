/*
 * Converts a signing plan to and from a JSON object and picks out the components the plan renames.
 * The renamed list is worked out from `components` on each call and has no key of its own.
 */
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningPlan.h"

namespace tessra {

std::vector<MultiAppComponentPlan> MultiAppSigningPlan::renamedComponents() const
{
    std::vector<MultiAppComponentPlan> renamed;
    for (const auto& component : components) {
        // Both identifiers are tested for presence before either is dereferenced, so the order
        // matters. With pairs "a" to "a", "b" to "c" and none to "d", only the second component is
        // kept.
        if (component.originalBundleIdentifier && component.newBundleIdentifier
            && *component.originalBundleIdentifier != *component.newBundleIdentifier)
            renamed.push_back(component);
    }
    return renamed;
}

void to_json(Json& json, const MultiAppSigningPlan& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "instanceBundleIdentifier", value.instanceBundleIdentifier);
    json::put(result, "identity", value.identity);
    json::put(result, "isAdHoc", value.isAdHoc);
    json::put(result, "removesProvisioningProfile", value.removesProvisioningProfile);
    json::put(result, "components", value.components);
    json::put(result, "warnings", value.warnings);
    json = std::move(result);
}

// The plan is read into a local first. If a field or one of the nested components throws, `value`
// keeps what it held before the call.
void from_json(const Json& json, MultiAppSigningPlan& value)
{
    MultiAppSigningPlan result;
    result.instanceBundleIdentifier = json::required<std::string>(json, "instanceBundleIdentifier");
    result.identity = json::required<std::string>(json, "identity");
    result.isAdHoc = json::required<bool>(json, "isAdHoc");
    result.removesProvisioningProfile = json::required<bool>(json, "removesProvisioningProfile");
    result.components = json::required<std::vector<MultiAppComponentPlan>>(json, "components");
    result.warnings = json::required<std::vector<std::string>>(json, "warnings");
    value = std::move(result);
}

} // namespace tessra
