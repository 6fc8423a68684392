/*
 * Converts a device entry to and from a JSON object, using the same four keys in both directions.
 */
#include "AppleDeviceKit/DeviceEntry.h"

namespace tessra {

void to_json(Json& json, const DeviceEntry& entry)
{
    json = Json::object();
    json::put(json, "name", entry.name);
    json::putOptional(json, "generation", entry.generation);
    json::putOptional(json, "category", entry.category);
    json::putOptional(json, "artwork", entry.artwork);
}

void from_json(const Json& json, DeviceEntry& entry)
{
    json::requireObject(json);
    // Fields are assigned one after another, so an exception partway leaves the entry partly
    // changed and it should then be discarded.
    entry.name = json::required<std::string>(json, "name");
    entry.generation = json::optional<std::string>(json, "generation");
    entry.category = json::optional<std::string>(json, "category");
    entry.artwork = json::optional<std::string>(json, "artwork");
}

} // namespace tessra
