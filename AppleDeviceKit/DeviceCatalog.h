#pragma once

#include "AppleDeviceKit/DeviceEntry.h"

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessra {

/// Model identifier → device entry, decoded from a `devices.json` document:
/// `{"schemaVersion": 1, "devices": {"<model>": {"name", "generation"?, "category"?, "artwork"?}}}`.
/// A document that does not decode, or of another schema version, gives an empty
/// catalogue: a missing entry only costs the page its device name and picture.
/// Immutable once made, so any thread may read it.
class DeviceCatalog final {
public:
    /// One file compiled into the library: its name without extension and its bytes.
    struct Resource {
        std::string_view name;
        std::string_view json;
    };

    /// Decodes `json`; never throws but for allocation failure.
    explicit DeviceCatalog(std::string_view json) noexcept;

    /// The catalogue compiled into the program, decoded on first use.
    [[nodiscard]] static const DeviceCatalog& shared() noexcept;

    /// The entry of exactly `model` (no case folding, no trimming).
    [[nodiscard]] std::optional<DeviceEntry> lookup(std::string_view model) const;

    /// The picture of `entry` in the running program's bundle, only when that file exists.
    [[nodiscard]] static std::optional<std::filesystem::path> artworkFile(const DeviceEntry& entry);
    /// The picture of `entry` in `bundle` (a ".app" folder), only when that file exists.
    [[nodiscard]] static std::optional<std::filesystem::path> artworkFile(const DeviceEntry& entry,
                                                                          const std::filesystem::path& bundle);

    [[nodiscard]] std::size_t size() const noexcept { return m_devices.size(); }

private:
    [[nodiscard]] static std::span<const Resource> embeddedResources() noexcept;

    std::map<std::string, DeviceEntry, std::less<>> m_devices;
};

} // namespace tessra
