#include "TessraBuiltins/MultiApp/Records/MultiAppSigningSummary.h"

namespace tessra {

void to_json(Json& json, const MultiAppSigningSummary& value)
{
    json = Json::object();
    json::put(json, "instanceBundleIdentifier", value.instanceBundleIdentifier);
    json::put(json, "identity", value.identity);
    json::put(json, "identitySource", value.identitySource);
    json::put(json, "isAdHoc", value.isAdHoc);
    json::put(json, "signedComponents", value.signedComponents);
    json::put(json, "renamedComponents", value.renamedComponents);
    json::put(json, "removedProvisioningProfiles", value.removedProvisioningProfiles);
    json::put(json, "verified", value.verified);
    json::putOptional(json, "verificationDetail", value.verificationDetail);
    json::put(json, "warnings", value.warnings);
    json::put(json, "signedAt", value.signedAt);
}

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
