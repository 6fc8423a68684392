#pragma once

#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/RawValue.h"
#include "TessraCore/Package/PluginRuntimeType.h"
#include "TessraCore/Package/UpdateChannel.h"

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

/// The name a user reads for a release channel ("stable" is "稳定版", "Stable").
[[nodiscard]] inline QString channelName(UpdateChannel channel)
{
    return localized("channel." + std::string(rawValue(channel)));
}

/// The name a user reads for a manifest's runtime type, given as its raw value; an
/// unknown value is shown as it is.
[[nodiscard]] inline QString runtimeName(const std::string& runtime)
{
    if (!fromRawValue<PluginRuntimeType>(runtime))
        return QString::fromStdString(runtime);
    return localized("runtime." + runtime);
}

/// UTF-8 text from outside (a manifest, a plug-in, a log file), unchanged.
[[nodiscard]] inline QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace tessra::PageText
