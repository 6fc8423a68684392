#pragma once

#include "TessraCore/Foundation/RawValue.h"

#include <string_view>

namespace tessra {

/// The compatibility grade, declared from best (a) to worst (f), so `<` means better.
enum class MultiAppCompatibilityGrade { a, b, c, d, f };

template <>
struct RawValueTable<MultiAppCompatibilityGrade> {
    static constexpr std::array entries{
        RawValueEntry<MultiAppCompatibilityGrade>{MultiAppCompatibilityGrade::a, "A"},
        RawValueEntry<MultiAppCompatibilityGrade>{MultiAppCompatibilityGrade::b, "B"},
        RawValueEntry<MultiAppCompatibilityGrade>{MultiAppCompatibilityGrade::c, "C"},
        RawValueEntry<MultiAppCompatibilityGrade>{MultiAppCompatibilityGrade::d, "D"},
        RawValueEntry<MultiAppCompatibilityGrade>{MultiAppCompatibilityGrade::f, "F"},
    };
};

/// What the grade means for the user.
[[nodiscard]] std::string_view verdict(MultiAppCompatibilityGrade value) noexcept;

inline void to_json(Json& json, MultiAppCompatibilityGrade value) { json = std::string(rawValue(value)); }
inline void from_json(const Json& json, MultiAppCompatibilityGrade& value) { value = json::decodeRawValue<MultiAppCompatibilityGrade>(json); }

} // namespace tessra
