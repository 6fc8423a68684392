#pragma once

#include "TessraCore/Host/BuiltinCatalog.h"

#include <string_view>

namespace tessra {

class PluginLocalizationStore;

/// The plug-ins compiled into the program, and their texts.
struct TessraBuiltins final {
    TessraBuiltins() = delete;

    /// Registers the built-in texts with the shared store, then returns the catalog of
    /// every built-in: system information, launcher, multi-app manager, security fix, application
    /// manager and storage cleaner.
    [[nodiscard]] static BuiltinCatalog makeCatalog() noexcept;

    /// Registers the compiled-in zh-Hans table, then the en table; a table that does
    /// not decode is skipped.
    static void registerBundledLocalizations(PluginLocalizationStore& store) noexcept;
    /// The same over the two tables' texts.
    static void registerBundledLocalizations(PluginLocalizationStore& store, std::string_view zhHansTable,
                                             std::string_view enTable) noexcept;
};

} // namespace tessra
