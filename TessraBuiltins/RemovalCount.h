#pragma once

namespace tessra {

/// How many items a clean moved to the Trash, and how many it could not.
struct RemovalCount final {
    int removed = 0;
    int failed = 0;

    friend bool operator==(const RemovalCount&, const RemovalCount&) = default;
};

} // namespace tessra
