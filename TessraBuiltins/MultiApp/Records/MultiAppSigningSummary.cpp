/*
 * Converts the result of signing a copy to and from a JSON object. The two functions use the same
 * keys and must change together: a key the reader requires but the writer does not put would make
 * newly written summaries unreadable.
 */
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningSummary.h"

namespace tessra {

void to_json(Json& json, const MultiAppSigningSummary& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "instanceBundleIdentifier", value.instanceBundleIdentifier);
    json::put(result, "identity", value.identity);
    json::put(result, "identitySource", value.identitySource);
    json::put(result, "isAdHoc", value.isAdHoc);
    json::put(result, "signedComponents", value.signedComponents);
    // A number here, unlike MultiAppSigningPlan::renamedComponents, which returns the components
    // themselves.
    json::put(result, "renamedComponents", value.renamedComponents);
    json::put(result, "removedProvisioningProfiles", value.removedProvisioningProfiles);
    json::put(result, "verified", value.verified);
    // The detail may be absent, so it is paired with json::optional in the reader.
    json::putOptional(result, "verificationDetail", value.verificationDetail);
    json::put(result, "warnings", value.warnings);
    json::put(result, "signedAt", value.signedAt);
    json = std::move(result);
}

// `value` is touched only by the last statement. If reading `warnings` throws, the nine fields
// already read are dropped with the local and the caller's summary is unchanged.
void from_json(const Json& json, MultiAppSigningSummary& value)
{
    MultiAppSigningSummary result;
    result.instanceBundleIdentifier = json::required<std::string>(json, "instanceBundleIdentifier");
    result.identity = json::required<std::string>(json, "identity");
    result.identitySource = json::required<std::string>(json, "identitySource");
    result.isAdHoc = json::required<bool>(json, "isAdHoc");
    result.signedComponents = json::required<int>(json, "signedComponents");
    result.renamedComponents = json::required<int>(json, "renamedComponents");
    result.removedProvisioningProfiles = json::required<int>(json, "removedProvisioningProfiles");
    result.verified = json::required<bool>(json, "verified");
    result.verificationDetail = json::optional<std::string>(json, "verificationDetail");
    result.warnings = json::required<std::vector<std::string>>(json, "warnings");
    result.signedAt = json::required<MultiAppDate>(json, "signedAt");
    value = std::move(result);
}

} // namespace tessra
