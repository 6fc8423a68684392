#pragma once

#include <string>
#include <string_view>

namespace tessra {

struct PluginPermissionDeclaration;

/// The texts a permission row shows for one declaration.
namespace PermissionText {

/// The capability's display name when `id` is exactly one of the known capabilities;
/// else the id itself.
[[nodiscard]] std::string capabilityName(std::string_view id);

/// The plug-in's localised reason for the declaration, else the declaration's own.
[[nodiscard]] std::string reason(const PluginPermissionDeclaration& declaration, std::string_view pluginID);

} // namespace PermissionText
} // namespace tessra
