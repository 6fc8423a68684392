#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace tessra::PropertyList {

/// Reads an XML or binary property list into a JSON value: strings, integers, reals,
/// booleans, arrays and dictionaries keep their kind; dates, data and UIDs, which
/// have no JSON form, become null so that a key holding one is present but of no
/// readable type. Bytes that are no property list give nothing, and so does a list
/// holding a NUL byte in a string or a key.
[[nodiscard]] std::optional<nlohmann::json> parse(std::string_view bytes);

} // namespace tessra::PropertyList
