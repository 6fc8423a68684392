/*
 * Defines an ordered risk scale and ties each step to the short text that stands for it in JSON.
 */
#pragma once

#include "TessraCore/Foundation/RawValue.h"

#include <string_view>

namespace tessra {

/// The risk of a multi-app operation, from scanning (r0) to changing system files (r7).
enum class MultiAppRiskLevel { r0, r1, r2, r3, r4, r5, r6, r7 };

// A new level needs an entry here and also a case in operationName, whose switch falls through to
// an empty view for a value it does not list.
template <>
struct RawValueTable<MultiAppRiskLevel> {
    static constexpr std::array entries{
        RawValueEntry<MultiAppRiskLevel>{MultiAppRiskLevel::r0, "R0"},
        RawValueEntry<MultiAppRiskLevel>{MultiAppRiskLevel::r1, "R1"},
        RawValueEntry<MultiAppRiskLevel>{MultiAppRiskLevel::r2, "R2"},
        RawValueEntry<MultiAppRiskLevel>{MultiAppRiskLevel::r3, "R3"},
        RawValueEntry<MultiAppRiskLevel>{MultiAppRiskLevel::r4, "R4"},
        RawValueEntry<MultiAppRiskLevel>{MultiAppRiskLevel::r5, "R5"},
        RawValueEntry<MultiAppRiskLevel>{MultiAppRiskLevel::r6, "R6"},
        RawValueEntry<MultiAppRiskLevel>{MultiAppRiskLevel::r7, "R7"},
    };
};

/// The operation that carries this risk.
[[nodiscard]] std::string_view operationName(MultiAppRiskLevel value) noexcept;

// Level r3 is written as the string "R3", not as the number 3, so the JSON does not depend on the
// enumerator's position.
inline void to_json(Json& json, MultiAppRiskLevel value) { json = std::string(rawValue(value)); }
inline void from_json(const Json& json, MultiAppRiskLevel& value) { value = json::decodeRawValue<MultiAppRiskLevel>(json); }

} // namespace tessra
