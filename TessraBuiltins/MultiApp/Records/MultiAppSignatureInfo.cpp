#include "TessraBuiltins/MultiApp/Records/MultiAppSignatureInfo.h"

namespace tessra {

void to_json(Json& json, const MultiAppSignatureInfo& value)
{
    json = Json::object();
    json::put(json, "status", value.status);
    json::putOptional(json, "teamIdentifier", value.teamIdentifier);
    json::putOptional(json, "signingIdentifier", value.signingIdentifier);
    json::put(json, "authorities", value.authorities);
    json::put(json, "isAdHoc", value.isAdHoc);
}

void from_json(const Json& json, MultiAppSignatureInfo& value)
{
    MultiAppSignatureInfo result;
    result.status = json::required<MultiAppSignatureStatus>(json, "status");
    result.teamIdentifier = json::optional<std::string>(json, "teamIdentifier");
    result.signingIdentifier = json::optional<std::string>(json, "signingIdentifier");
    result.authorities = json::required<std::vector<std::string>>(json, "authorities");
    result.isAdHoc = json::required<bool>(json, "isAdHoc");
    value = std::move(result);
}

} // namespace tessra
