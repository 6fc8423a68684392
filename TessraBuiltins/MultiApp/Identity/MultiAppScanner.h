#pragma once

#include "Platform/ToolPaths.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tessra {

/// Reads application bundles into `MultiAppApplication` records. Stateless; any
/// thread; runs the signature and architecture tools (up to 20 s each), so callers
/// keep it off the main thread. Writes no file and never throws.
struct MultiAppScanner final {
    MultiAppScanner() = delete;

    /// The application at `url` (links resolved), or nothing when it is not a readable
    /// application: no `Contents/Info.plist` dictionary, or a `CFBundleIdentifier` that
    /// is empty or could not stand as one path component. `deep` adds the executable's
    /// SHA-256. Tools come from `paths`.
    [[nodiscard]] static std::optional<MultiAppApplication> inspect(const FileUrl& url, bool deep,
                                                                    const ToolPaths& paths = ToolPaths()) noexcept;

    /// Every readable application under `directories`, each bundle once (by its resolved
    /// path), not deep; in application order: name in natural order, then bundle
    /// identifier in code-point order.
    [[nodiscard]] static std::vector<MultiAppApplication> scan(const std::vector<FileUrl>& directories,
                                                               const ToolPaths& paths = ToolPaths()) noexcept;

    /// The application `target` names in `applications`: by path for a target beginning
    /// with "/" or "~" (tilde expanded, standardised, links resolved on both sides);
    /// otherwise the first bundle identifier equal to it, then the first name equal to
    /// it, then the first name holding it, case folded throughout.
    [[nodiscard]] static std::optional<MultiAppApplication> resolve(std::string_view target,
                                                                    const std::vector<MultiAppApplication>& applications) noexcept;
};

} // namespace tessra
