#pragma once

#include <string>
#include <vector>

/// The language the host's own texts are shown in.
namespace tessra::HostLanguage {

/// The language of the host string table that best matches the user's preferred languages
/// at the time of the call ("zh-Hans", "en"), "en" when none matches: the language of
/// `L10n::string`'s texts.
[[nodiscard]] std::string current();

/// The same for the list `preferredLanguages`, read once by a caller that needs it
/// for more than this.
[[nodiscard]] std::string forLanguages(const std::vector<std::string>& preferredLanguages);

} // namespace tessra::HostLanguage
