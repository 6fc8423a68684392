#include "TessraBuiltins/Catalog/BuiltinManifest.h"

namespace tessra {

PluginManifest BuiltinManifest::make() const
{
    PluginManifest manifest;
    manifest.schemaVersion = 1;
    manifest.id = id;
    manifest.name = name;
    manifest.description = description;
    manifest.version = "1.0.0";
    manifest.publisher = PluginPublisher{"cn.tessra.official", "Tessra"};
    manifest.category = category;
    manifest.icon = icon;
    manifest.runtime = PluginRuntime{PluginRuntimeType::native, std::nullopt};
    manifest.compatibility = PluginCompatibility{"2.0.0", "14.0", {"arm64", "x86_64"}, 1};
    manifest.permissions = permissions;
    manifest.navigation = PluginNavigation{name, navigationGroup, navigationOrder, icon};
    manifest.update = PluginUpdateSettings{UpdateChannel::stable, UpdatePolicy::manual};
    manifest.license = "MIT";
    return manifest;
}

} // namespace tessra
