#pragma once

#include "TessraCore/Foundation/L10n.h"

#include <QString>

#include <string_view>

namespace tessra {

/// The host text of `key` for a widget.
[[nodiscard]] inline QString localizedString(std::string_view key)
{
    return QString::fromStdString(L10n::string(key));
}

} // namespace tessra
