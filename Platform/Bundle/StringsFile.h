#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

/// Localised string tables ("InfoPlist.strings", "Localizable.strings"): most are in the
/// old text form, `"key" = "value";` pairs, some are XML or binary property lists.
namespace tessra::StringsFile {

/// The table as a dictionary of strings. A property list is read as such (it must be a
/// dictionary); otherwise the text form, as UTF-16 with a byte-order mark of either order
/// or as UTF-8 (a UTF-8 mark is skipped): `"key" = "value";` pairs, keys and values
/// quoted or plain words, with `/* */` and `//` comments and the escapes `\" \\ \n \t \r`
/// and `\U` with four hex digits. Invalid text becomes U+FFFD; a later key replaces an
/// earlier one. Malformed text gives nothing, never a part of the table.
[[nodiscard]] std::optional<nlohmann::json> parse(std::string_view bytes);

} // namespace tessra::StringsFile
