#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The plug-in id of the last plug-in link the program received, until the main window
/// takes it. Main thread.
namespace tessra::PendingDeepLink {

/// Posted on the default notification centre, from the main queue, when a plug-in link
/// is pending; it carries nothing, so the window takes the id from here.
inline constexpr std::string_view kNotification = "tessra.deepLink.plugin";

/// Replaces the pending id.
void setPluginID(std::string pluginID);
[[nodiscard]] std::optional<std::string> pluginID();
/// The pending id, which is cleared.
[[nodiscard]] std::optional<std::string> take();

} // namespace tessra::PendingDeepLink
