#pragma once

#include "TessraLauncher/Model/LauncherItem.h"
#include "TessraCore/Foundation/NaturalOrder.h"

#include <string>
#include <vector>

namespace tessra {

/// The launcher's fixed item order: names in natural order, then an instance before an
/// application, then ids in code-point order. Independent of filter, query and grouping.
class LauncherItemOrder final {
public:
    /// The natural order of the first of `languages`.
    explicit LauncherItemOrder(const std::vector<std::string>& languages);

    /// True when `a` goes before `b`.
    [[nodiscard]] bool precedes(const LauncherItem& a, const LauncherItem& b) const;
    /// Stable sort: items the order counts as equal keep their places.
    void sort(std::vector<LauncherItem>& items) const;

private:
    NaturalOrder m_names;
};

} // namespace tessra
