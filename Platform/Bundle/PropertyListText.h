#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessra::PropertyList {

// libplist asserts (and so ends the program) when asked for the text of a string or a
// dictionary key that holds a NUL byte. These read such text without that call.

/// The text of a string node; nothing for another kind of node, or for a string whose
/// length disagrees with its text (it holds a NUL byte).
[[nodiscard]] std::optional<std::string> stringValue(void* node);

/// Whether a string or a key of `root`, parsed from `bytes`, holds a NUL byte: for an
/// XML document, any 0x00 byte in it; for a binary one, any in its XML form (which
/// writes every string and key whole). A document that cannot be written counts as
/// holding one.
[[nodiscard]] bool holdsNulByte(std::string_view bytes, void* root);

} // namespace tessra::PropertyList
