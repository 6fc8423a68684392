#pragma once

namespace tessra {

/// How prominent a text is; each tone has its colour in each scheme.
enum class TessraTextTone { primary, secondary, tertiary, custom };

} // namespace tessra
