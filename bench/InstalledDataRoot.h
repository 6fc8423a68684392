#pragma once

// A data root with 50 installed ui-schema plug-ins, as installs leave it (version
// folders with manifests and localisation tables, active pointers, registry records),
// and six built-in descriptors: what the start-up benchmarks load.

#include "TessraCore/Foundation/ActiveVersionPointer.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/PluginLocalizedMetadata.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/PluginInstallation.h"
#include "TessraCore/Host/PluginRegistry.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessra::bench {

namespace fs = std::filesystem;

inline constexpr int kInstalledPluginCount = 50;
inline constexpr int kBuiltinCount = 6;

inline HostEnvironment benchHost()
{
    return HostEnvironment{.tessraVersion = "2.1.0",
                           .macOSVersion = {14, 0, 0},
                           .architecture = HostEnvironment::currentArchitecture(),
                           .developerMode = false};
}

inline PluginManifest manifestFor(const std::string& id, const std::string& name, PluginRuntimeType runtime)
{
    PluginManifest manifest;
    manifest.id = id;
    manifest.name = name;
    manifest.version = "1.0.0";
    manifest.runtime.type = runtime;
    manifest.compatibility = {.tessraMinimumVersion = "2.0.0",
                              .macosMinimumVersion = "14.0",
                              .architectures = {"universal"},
                              .pluginAPIVersion = 1};
    manifest.navigation = PluginNavigation{.title = name, .group = "group.other", .order = 10, .icon = std::nullopt};
    manifest.permissions.push_back({.id = "system.info.read", .reason = "shows facts", .risk = PermissionRisk::low});
    return manifest;
}

inline BuiltinCatalog benchBuiltins()
{
    std::vector<BuiltinPluginDescriptor> descriptors;
    for (int index = 0; index < kBuiltinCount; ++index) {
        const std::string id = "cn.tessra.plugin.builtin" + std::to_string(index);
        descriptors.push_back({.manifest = manifestFor(id, "Built-in " + std::to_string(index), PluginRuntimeType::native),
                               .pageIdentifier = id,
                               .commands = {}});
    }
    return BuiltinCatalog(std::move(descriptors));
}

/// A version folder with its manifest and two localisation tables, its active pointer,
/// and the registry record, as an install leaves them.
inline PluginInstallation installPlugin(const PluginPaths& paths, int index)
{
    const std::string id = "cn.example.plugin" + std::to_string(index);
    PluginManifest manifest = manifestFor(id, "Plug-in " + std::to_string(index), PluginRuntimeType::uiSchema);
    manifest.ui = UISchema{.pages = {UISchemaPage{.id = "main", .title = manifest.name, .sections = {}}}};
    const fs::path version = paths.versionDirectory(id, manifest.version);
    fs::create_directories(version / "localizations");
    JSONCoding::write(manifest, version / "manifest.json");
    for (const char* language : {"en", "zh-Hans"}) {
        const std::map<std::string, PluginLocalizedMetadata> table{
            {id, PluginLocalizedMetadata{.name = manifest.name + " (" + language + ")", .description = {}, .navigationTitle = {}, .strings = {}, .permissions = {}, .commands = {}}}};
        JSONCoding::write(table, version / "localizations" / (std::string(language) + ".json"));
    }
    const auto now = std::chrono::system_clock::now();
    JSONCoding::write(ActiveVersionPointer{.activeVersion = manifest.version, .previousVersion = std::nullopt, .updatedAt = now},
                      paths.activeFile(id));
    return PluginInstallation(manifest, PluginSource::repository("official"), true, manifest.version, std::nullopt,
                              std::nullopt, {"system.info.read"}, UpdatePolicy::prompt, UpdateChannel::stable, now, now,
                              std::nullopt);
}

struct InstalledDataRoot {
    fs::path folder;
    PluginPaths paths{fs::path("/")};

    InstalledDataRoot()
    {
        std::string pattern = (fs::temp_directory_path() / "tessra-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make the benchmark folder");
        folder = pattern;
        paths = PluginPaths(folder / "data");
        paths.createBaseDirectories();
        PluginRegistry registry(paths);
        for (int index = 0; index < kInstalledPluginCount; ++index)
            registry.upsert(installPlugin(paths, index), false);
    }
    ~InstalledDataRoot() { fs::remove_all(folder); }
};

inline InstalledDataRoot& dataRoot()
{
    static InstalledDataRoot shared;
    return shared;
}

} // namespace tessra::bench
