#pragma once

#include "TessraCore/Package/PluginManifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessra {

/// What sets the manifests of the tools built into the program apart; `make()` adds
/// what they share: version 1.0.0 by Tessra, the native runtime, the host and
/// systems they run on, no commands, manual updates on the stable channel, MIT.
struct BuiltinManifest final {
    std::string id;
    std::string name;
    /// One sentence for the plug-in lists.
    std::string description;
    std::string category;
    /// Symbol name, also of the sidebar entry.
    std::string icon;
    std::string navigationGroup;
    std::int64_t navigationOrder = 0;
    /// Low-risk capabilities only: those are the ones granted to a built-in.
    std::vector<PluginPermissionDeclaration> permissions;

    [[nodiscard]] PluginManifest make() const;
};

} // namespace tessra
