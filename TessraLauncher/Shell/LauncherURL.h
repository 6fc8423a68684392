#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// The launcher's own URLs, "tessra-launcher://<action>".
struct LauncherURL final {
    LauncherURL() = delete;

    /// The action `url` asks for: its host, up to the first "/", "?" or "#", or "toggle"
    /// when it has none. Nothing when the scheme is not exactly "tessra-launcher"
    /// (compared with its case, as the host is later).
    [[nodiscard]] static std::optional<std::string> action(std::string_view url);
};

} // namespace tessra
