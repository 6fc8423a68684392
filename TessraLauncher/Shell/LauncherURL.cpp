/*
 * Extracts the launcher action from a URL by plain text search, without decoding or checking it
 * against known actions.
 */
#include "TessraLauncher/Shell/LauncherURL.h"

#include "TessraCore/Foundation/LauncherNames.h"

namespace tessra {

std::optional<std::string> LauncherURL::action(std::string_view url)
{
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || url.substr(0, colon) != LauncherNames::kURLScheme)
        return std::nullopt;
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//"))
        return std::string(LauncherNames::kToggleAction);
    rest.remove_prefix(2);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty())
        return std::string(LauncherNames::kToggleAction);
    return std::string(host);
}

} // namespace tessra
