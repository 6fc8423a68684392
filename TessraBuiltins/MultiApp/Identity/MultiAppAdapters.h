#pragma once

#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapter.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tessra {

struct MultiAppApplication;

/// The fixed adapter table: chromium, electron, wechat, wecom, generic.
struct MultiAppAdapters final {
    MultiAppAdapters() = delete;

    /// Made once, on first use; any thread.
    [[nodiscard]] static const std::vector<MultiAppAdapter>& all() noexcept;

    /// The entry whose id is exactly `id`.
    [[nodiscard]] static std::optional<MultiAppAdapter> adapter(std::string_view id);

    /// The first entry but "generic" that matches the application, else "generic". An
    /// Electron entry matches an application whose structure has the Electron framework;
    /// any other matches a bundle identifier beginning with one of its prefixes
    /// (case-sensitive).
    [[nodiscard]] static MultiAppAdapter adapter(const MultiAppApplication& application) noexcept;
};

} // namespace tessra
