/*
 * Picks the symbol name for a plug-in in two steps: an icon the manifest names wins, and the
 * category table with its catch-all entry serves the rest.
 */
#include "Tessra/Pages/Common/CategorySymbol.h"

#include <array>
#include <utility>

namespace tessra {

QString categorySymbol(std::string_view category)
{
    static constexpr std::array<std::pair<std::string_view, const char*>, 4> kSymbols{{
        {"network", "globe.americas"},
        {"files", "doc.text"},
        {"productivity", "bolt.circle"},
        {"system", "info.circle"},
    }};
    for (const auto& [name, symbol] : kSymbols) {
        if (category == name)
            return QString::fromLatin1(symbol);
    }
    return QStringLiteral("puzzlepiece.extension");
}

QString pluginSymbol(const std::optional<std::string>& navigationIcon, const std::optional<std::string>& category)
{
    // An icon that is present but empty counts as none and falls through to the category.
    if (navigationIcon && !navigationIcon->empty())
        return QString::fromStdString(*navigationIcon);
    return categorySymbol(category.value_or(""));
}

} // namespace tessra
