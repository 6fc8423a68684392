#pragma once

namespace tessra {

/// Light or dark appearance of the kit's views.
enum class TessraColorScheme { light, dark };

} // namespace tessra
