#pragma once

#include "TessraBuiltins/SystemInfo/DisplaySource.h"

namespace tessra {

/// The screens' facts as the GUI toolkit knows them: the primary screen's logical size,
/// device pixel ratio and refresh rate, and the number of screens.
class QtDisplaySource final : public DisplaySource {
public:
    /// Nothing without a primary screen, and nothing off the GUI thread, the only thread
    /// on which screens may be read.
    [[nodiscard]] std::optional<Displays> displays() const override;

    /// Makes a `QtDisplaySource` the process's display source; after the application exists.
    static void install();
};

} // namespace tessra
