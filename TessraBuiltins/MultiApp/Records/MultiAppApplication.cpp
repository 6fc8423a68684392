#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"

namespace tessra {

std::string MultiAppApplication::displayVersion() const
{
    if (buildVersion.empty())
        return version;
    return version + " (" + buildVersion + ")";
}

void to_json(Json& json, const MultiAppApplication& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "id", value.id);
    json::put(result, "name", value.name);
    json::put(result, "bundleIdentifier", value.bundleIdentifier);
    json::put(result, "version", value.version);
    json::put(result, "buildVersion", value.buildVersion);
    json::put(result, "path", value.path);
    json::putOptional(result, "executablePath", value.executablePath);
    json::putOptional(result, "minimumSystemVersion", value.minimumSystemVersion);
    json::putOptional(result, "teamIdentifier", value.teamIdentifier);
    json::put(result, "isSandboxed", value.isSandboxed);
    json::put(result, "signature", value.signature);
    json::put(result, "structure", value.structure);
    json::putOptional(result, "executableSHA256", value.executableSHA256);
    json::putOptional(result, "adapterID", value.adapterID);
    json::put(result, "discoveredAt", value.discoveredAt);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppApplication& value)
{
    MultiAppApplication result;
    result.id = json::required<Uuid>(json, "id");
    result.name = json::required<std::string>(json, "name");
    result.bundleIdentifier = json::required<std::string>(json, "bundleIdentifier");
    result.version = json::required<std::string>(json, "version");
    result.buildVersion = json::required<std::string>(json, "buildVersion");
    result.path = json::required<FileUrl>(json, "path");
    result.executablePath = json::optional<FileUrl>(json, "executablePath");
    result.minimumSystemVersion = json::optional<std::string>(json, "minimumSystemVersion");
    result.teamIdentifier = json::optional<std::string>(json, "teamIdentifier");
    result.isSandboxed = json::required<bool>(json, "isSandboxed");
    result.signature = json::required<MultiAppSignatureInfo>(json, "signature");
    result.structure = json::required<MultiAppStructureInfo>(json, "structure");
    result.executableSHA256 = json::optional<std::string>(json, "executableSHA256");
    result.adapterID = json::optional<std::string>(json, "adapterID");
    result.discoveredAt = json::required<MultiAppDate>(json, "discoveredAt");
    value = std::move(result);
}

} // namespace tessra
