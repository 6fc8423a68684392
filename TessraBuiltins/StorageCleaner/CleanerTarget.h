#pragma once

#include "TessraCore/Foundation/RawValue.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessra {

/// One thing the storage cleaner can clean: a set of folders under one key.
struct CleanerTarget final {
    enum class Kind { cache, logs, developer };

    /// Unique among all targets ("cache.user"); the target's identity.
    std::string key;
    Kind kind = Kind::cache;
    /// Absolute folders, the home folder already expanded; empty when Linux has no
    /// counterpart of the target.
    std::vector<std::filesystem::path> paths;

    [[nodiscard]] const std::string& id() const noexcept { return key; }

    /// The paths for display, with the home folder written "~", in order.
    [[nodiscard]] std::vector<std::string> displayPaths() const;

    friend bool operator==(const CleanerTarget&, const CleanerTarget&) = default;
};

template <>
struct RawValueTable<CleanerTarget::Kind> {
    static constexpr std::array entries {
        RawValueEntry {CleanerTarget::Kind::cache, "cache"},
        RawValueEntry {CleanerTarget::Kind::logs, "logs"},
        RawValueEntry {CleanerTarget::Kind::developer, "developer"},
    };
};

} // namespace tessra

template <>
struct std::hash<tessra::CleanerTarget> {
    std::size_t operator()(const tessra::CleanerTarget& target) const noexcept
    {
        // Equal targets share their key, so the key alone keeps hash and equality agreed.
        return std::hash<std::string>{}(target.key);
    }
};
