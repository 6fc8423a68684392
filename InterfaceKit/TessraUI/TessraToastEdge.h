#pragma once

namespace tessra {

/// The edge of a page at which its toasts appear.
enum class TessraToastEdge { top, bottom };

} // namespace tessra
