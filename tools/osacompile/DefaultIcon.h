#pragma once

#include <string>

namespace osacompile {

/// The bytes of the icon every new applet starts with: an .icns file holding one
/// 128 × 128 PNG, a rounded light-grey tile.
[[nodiscard]] std::string defaultIcon();

} // namespace osacompile
