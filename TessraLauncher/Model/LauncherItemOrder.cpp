/*
 * Compares by up to three keys, each reached only when those before it tie; since ids come last,
 * two items tie completely only when their ids are equal too.
 */
#include "TessraLauncher/Model/LauncherItemOrder.h"

#include <algorithm>

namespace tessra {

LauncherItemOrder::LauncherItemOrder(const std::vector<std::string>& languages)
    : m_names(NaturalOrder::forPreferredLanguages(languages))
{
}

bool LauncherItemOrder::precedes(const LauncherItem& a, const LauncherItem& b) const
{
    if (const auto names = m_names.compare(a.name, b.name); names != 0)
        return names < 0;
    if (a.kind != b.kind)
        return a.kind == LauncherItem::Kind::instance;
    // String comparison goes by unsigned bytes, which for UTF-8 is code-point order.
    return a.id < b.id;
}

void LauncherItemOrder::sort(std::vector<LauncherItem>& items) const
{
    std::ranges::stable_sort(items, [this](const LauncherItem& a, const LauncherItem& b) { return precedes(a, b); });
}

} // namespace tessra
