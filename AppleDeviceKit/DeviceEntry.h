#pragma once

#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>

namespace tessra {

/// What the device catalogue knows of one model identifier.
struct DeviceEntry final {
    /// The marketing name shown in place of the model identifier.
    std::string name;
    std::optional<std::string> generation;
    std::optional<std::string> category;
    /// File name of the device's picture in the main bundle's `Contents/Resources/DeviceArtwork/`.
    std::optional<std::string> artwork;

    friend bool operator==(const DeviceEntry&, const DeviceEntry&) = default;
};

void to_json(Json& json, const DeviceEntry& entry);
void from_json(const Json& json, DeviceEntry& entry);

} // namespace tessra
