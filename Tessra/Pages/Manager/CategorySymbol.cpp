#include "Tessra/Pages/Manager/CategorySymbol.h"

#include <array>
#include <string_view>
#include <utility>

namespace tessra {

QString categorySymbol(const std::optional<std::string>& category)
{
    static constexpr std::array<std::pair<std::string_view, const char*>, 4> kSymbols{{
        {"network", "globe.americas"},
        {"files", "doc.text"},
        {"productivity", "bolt.circle"},
        {"system", "info.circle"},
    }};
    if (category) {
        for (const auto& [name, symbol] : kSymbols) {
            if (*category == name)
                return QString::fromLatin1(symbol);
        }
    }
    return QStringLiteral("puzzlepiece.extension");
}

} // namespace tessra
