#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapter.h"

namespace tessra {

void to_json(Json& json, const MultiAppAdapter& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "id", value.id);
    json::put(result, "name", value.name);
    json::put(result, "version", value.version);
    json::put(result, "supportsProfile", value.supportsProfile);
    json::putOptional(result, "profileArgument", value.profileArgument);
    json::put(result, "bundleIdentifierPrefixes", value.bundleIdentifierPrefixes);
    json::put(result, "requiresElectronFramework", value.requiresElectronFramework);
    json::put(result, "notes", value.notes);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppAdapter& value)
{
    MultiAppAdapter result;
    result.id = json::required<std::string>(json, "id");
    result.name = json::required<std::string>(json, "name");
    result.version = json::required<std::string>(json, "version");
    result.supportsProfile = json::required<bool>(json, "supportsProfile");
    result.profileArgument = json::optional<std::string>(json, "profileArgument");
    result.bundleIdentifierPrefixes = json::required<std::vector<std::string>>(json, "bundleIdentifierPrefixes");
    result.requiresElectronFramework = json::required<bool>(json, "requiresElectronFramework");
    result.notes = json::required<std::vector<std::string>>(json, "notes");
    value = std::move(result);
}

} // namespace tessra
