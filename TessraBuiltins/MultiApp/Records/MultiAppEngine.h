#pragma once

#include "TessraCore/Foundation/RawValue.h"

#include <string_view>

namespace tessra {

/// How an instance is made and started, in the order the pages list them.
enum class MultiAppEngine { isolated, native, profile, clone, virtualized };

template <>
struct RawValueTable<MultiAppEngine> {
    static constexpr std::array entries{
        RawValueEntry<MultiAppEngine>{MultiAppEngine::isolated, "isolated"},
        RawValueEntry<MultiAppEngine>{MultiAppEngine::native, "native"},
        RawValueEntry<MultiAppEngine>{MultiAppEngine::profile, "profile"},
        RawValueEntry<MultiAppEngine>{MultiAppEngine::clone, "clone"},
        RawValueEntry<MultiAppEngine>{MultiAppEngine::virtualized, "virtualized"},
    };
};

/// The engine's name as the pages show it.
[[nodiscard]] std::string_view localizedName(MultiAppEngine value) noexcept;

inline void to_json(Json& json, MultiAppEngine value) { json = std::string(rawValue(value)); }
inline void from_json(const Json& json, MultiAppEngine& value) { value = json::decodeRawValue<MultiAppEngine>(json); }

} // namespace tessra
