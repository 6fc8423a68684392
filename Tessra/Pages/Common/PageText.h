#pragma once

#include "TessraCore/Foundation/L10n.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

/// The host's texts, and texts from outside, as the pages show them.
namespace tessra::PageText {

/// The text of a key of the host tables.
[[nodiscard]] inline QString localized(std::string_view key)
{
    return QString::fromStdString(L10n::string(key));
}

/// A key's text filled with `arguments`.
[[nodiscard]] inline QString formatted(std::string_view key, const std::vector<SafeFormat::Argument>& arguments)
{
    return QString::fromStdString(L10n::format(key, arguments));
}

/// UTF-8 text from outside (a manifest, a plug-in, a log file), unchanged.
[[nodiscard]] inline QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace tessra::PageText
