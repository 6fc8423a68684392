/*
 * Decodes a JSON document into a map that is filled during construction and only read afterwards,
 * and finds an entry's picture on disk. The shared catalogue is built from the embedded resource
 * whose name matches, and lookups return copies of its entries. The artwork functions never touch
 * the map: they work from the entry they are given and a bundle path.
 */
#include "AppleDeviceKit/DeviceCatalog.h"

#include "Platform/Bundle/Bundle.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/PathComponent.h"

#include <cstdint>
#include <exception>
#include <system_error>

namespace tessra {
namespace {

constexpr std::int64_t kSchemaVersion = 1;
constexpr std::string_view kEmbeddedName = "devices";

} // namespace

DeviceCatalog::DeviceCatalog(std::string_view json) noexcept
{
    try {
        const Json document = JSONCoding::parse(json);
        json::requireObject(document);
        if (json::required<std::int64_t>(document, "schemaVersion") != kSchemaVersion)
            return;
        // The assignment runs only once the whole map has been decoded, so an exception partway
        // through leaves no half-filled catalogue.
        m_devices = json::required<std::map<std::string, DeviceEntry, std::less<>>>(document, "devices");
    } catch (const std::exception&) {
        m_devices.clear();
    }
}

const DeviceCatalog& DeviceCatalog::shared() noexcept
{
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const DeviceCatalog catalog = [] {
        for (const Resource& resource : embeddedResources()) {
            if (resource.name == kEmbeddedName)
                return DeviceCatalog(resource.json);
        }
        return DeviceCatalog(std::string_view{});
    }();
    return catalog;
}

std::optional<DeviceEntry> DeviceCatalog::lookup(std::string_view model) const
{
    // The map's transparent comparator lets the search take the string view without building a
    // std::string.
    const auto found = m_devices.find(model);
    if (found == m_devices.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::filesystem::path> DeviceCatalog::artworkFile(const DeviceEntry& entry)
{
    const auto bundle = Bundle::mainBundle();
    if (!bundle)
        return std::nullopt;
    return artworkFile(entry, *bundle);
}

std::optional<std::filesystem::path> DeviceCatalog::artworkFile(const DeviceEntry& entry,
                                                                const std::filesystem::path& bundle)
{
    // The name is data: it may only name a file directly in the artwork folder.
    if (!entry.artwork || !isSafePathComponent(*entry.artwork))
        return std::nullopt;
    auto file = appendingPathComponent(bundle / "Contents/Resources/DeviceArtwork", *entry.artwork);
    std::error_code error;
    // The error_code overload makes a missing or unreadable path count as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

} // namespace tessra
