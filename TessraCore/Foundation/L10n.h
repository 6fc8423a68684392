#pragma once

#include "TessraCore/Foundation/SafeFormat.h"

#include <string>
#include <string_view>
#include <vector>

/// The host's own texts: keys of the host string tables (zh-Hans and en),
/// looked up in the table that best matches the user's preferred languages at
/// the time of the call, English when none matches.
namespace tessra::L10n {

/// The language of the table the host's texts come from now ("zh-Hans" or "en").
[[nodiscard]] std::string language();

/// The text of `key`; `key` itself when the table has no text for it.
[[nodiscard]] std::string string(std::string_view key);

/// `text` from outside (a name, a version) set apart for insertion into a host sentence:
/// in first-strong isolates (U+2068 ... U+2069), so its direction cannot reorder the
/// sentence around it.
[[nodiscard]] std::string isolated(std::string_view text);

/// The text of `key` (or `key` itself) filled with `arguments` as a
/// printf-style format, through `SafeFormat`.
[[nodiscard]] std::string format(std::string_view key, const std::vector<SafeFormat::Argument>& arguments);

} // namespace tessra::L10n
