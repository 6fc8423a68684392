#pragma once

#include "TessraCore/Foundation/SafeFormat.h"

#include <string>
#include <string_view>
#include <vector>

/// Plug-in texts for pages and built-in commands: the shared
/// `PluginLocalizationStore` asked with the user's preferred languages at the
/// time of the call.
namespace tessra {
struct PluginCommandDeclaration;
struct PluginPermissionDeclaration;
} // namespace tessra

namespace tessra::PluginText {

/// The plug-in's free string `key`; `key` itself when no table has it.
[[nodiscard]] std::string string(std::string_view key, std::string_view pluginID);

/// The plug-in's free string `key` filled with `arguments` through `SafeFormat`.
[[nodiscard]] std::string format(std::string_view key, std::string_view pluginID,
                                 const std::vector<SafeFormat::Argument>& arguments);

/// The plug-in's localised reason for a capability it declares; the
/// declaration's own reason when no table has one.
[[nodiscard]] std::string permissionReason(const PluginPermissionDeclaration& declaration, std::string_view pluginID);

/// The plug-in's localised description of a command it declares; the
/// declaration's own description when no table has one.
[[nodiscard]] std::string commandDescription(const PluginCommandDeclaration& declaration, std::string_view pluginID);

} // namespace tessra::PluginText
