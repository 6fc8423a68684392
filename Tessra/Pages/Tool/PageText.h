#pragma once

#include "TessraCore/Foundation/L10n.h"

#include <QString>

#include <string>
#include <string_view>

/// Texts of the plug-in pages as Qt strings.
namespace tessra::PageText {

/// The host table's text of `key`.
[[nodiscard]] inline QString host(std::string_view key)
{
    return QString::fromStdString(L10n::string(key));
}

/// UTF-8 text from outside (a manifest, a plug-in, a log file).
[[nodiscard]] inline QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tessra::PageText
