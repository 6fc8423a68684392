#include "TessraBuiltins/MultiApp/Records/MultiAppSignatureInfo.h"

namespace tessra {

void to_json(Json& json, const MultiAppSignatureInfo& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "status", value.status);
    json::putOptional(result, "teamIdentifier", value.teamIdentifier);
    json::putOptional(result, "signingIdentifier", value.signingIdentifier);
    json::put(result, "authorities", value.authorities);
    json::put(result, "isAdHoc", value.isAdHoc);
    json = std::move(result);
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
