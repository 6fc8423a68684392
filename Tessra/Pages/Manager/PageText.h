#pragma once

#include "TessraCore/Foundation/L10n.h"

#include <QString>

#include <string>
#include <vector>

/// The host's texts as the pages show them.
namespace tessra::PageText {

/// The text of a key of the host tables.
[[nodiscard]] inline QString localized(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

/// A key's text filled with `arguments`.
[[nodiscard]] inline QString formatted(const char* key, const std::vector<SafeFormat::Argument>& arguments)
{
    return QString::fromStdString(L10n::format(key, arguments));
}

/// UTF-8 text from outside, unchanged.
[[nodiscard]] inline QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace tessra::PageText
