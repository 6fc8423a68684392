#pragma once

#include "TessraCore/Foundation/Uuid.h"

#include <string>
#include <vector>

namespace tessra {

/// A custom group of launcher items, made by the user.
struct LauncherGroup final {
    Uuid id;
    /// Trimmed and never empty when the launcher made it.
    std::string name;
    /// Item ids ("app:…", "instance:…") in the order they were added.
    std::vector<std::string> itemIDs;

    friend bool operator==(const LauncherGroup&, const LauncherGroup&) = default;
};

} // namespace tessra
