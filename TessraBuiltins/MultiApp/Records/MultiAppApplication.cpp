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
    json = Json::object();
    json::put(json, "id", value.id);
    json::put(json, "name", value.name);
    json::put(json, "bundleIdentifier", value.bundleIdentifier);
    json::put(json, "version", value.version);
    json::put(json, "buildVersion", value.buildVersion);
    json::put(json, "path", value.path);
    json::putOptional(json, "executablePath", value.executablePath);
    json::putOptional(json, "minimumSystemVersion", value.minimumSystemVersion);
    json::putOptional(json, "teamIdentifier", value.teamIdentifier);
    json::put(json, "isSandboxed", value.isSandboxed);
    json::put(json, "signature", value.signature);
    json::put(json, "structure", value.structure);
    json::putOptional(json, "executableSHA256", value.executableSHA256);
    json::putOptional(json, "adapterID", value.adapterID);
    json::put(json, "discoveredAt", value.discoveredAt);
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
