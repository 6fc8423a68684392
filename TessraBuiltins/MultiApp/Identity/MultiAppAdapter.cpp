#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapter.h"

namespace tessra {

void to_json(Json& json, const MultiAppAdapter& value)
{
    json = Json::object();
    json::put(json, "id", value.id);
    json::put(json, "name", value.name);
    json::put(json, "version", value.version);
    json::put(json, "supportsProfile", value.supportsProfile);
    json::putOptional(json, "profileArgument", value.profileArgument);
    json::put(json, "bundleIdentifierPrefixes", value.bundleIdentifierPrefixes);
    json::put(json, "requiresElectronFramework", value.requiresElectronFramework);
    json::put(json, "notes", value.notes);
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
