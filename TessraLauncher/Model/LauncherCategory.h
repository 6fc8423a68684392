#pragma once

#include <string>

namespace tessra {

/// One category chip: an application category identifier and how many items have it.
struct LauncherCategory final {
    std::string id;
    int count = 0;

    friend bool operator==(const LauncherCategory&, const LauncherCategory&) = default;
};

} // namespace tessra
