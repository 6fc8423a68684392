#pragma once

#include <span>
#include <string_view>

namespace tessra {

/// The built-in plug-ins' text tables, compiled into the library from
/// `TessraBuiltins/PluginLocalizations/<language>.json`: plug-in id → texts.
struct BuiltinLocalizationTables final {
    BuiltinLocalizationTables() = delete;

    struct Table {
        std::string_view language;
        std::string_view json;
    };

    /// zh-Hans, then en.
    [[nodiscard]] static std::span<const Table> embedded() noexcept;
};

} // namespace tessra
