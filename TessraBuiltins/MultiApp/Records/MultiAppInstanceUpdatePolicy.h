#pragma once

#include "TessraCore/Foundation/RawValue.h"

#include <string_view>

namespace tessra {

/// How an instance follows updates of its source application.
enum class MultiAppInstanceUpdatePolicy { automatic, confirmBeforeUpdate, detectOnly, disabled };

template <>
struct RawValueTable<MultiAppInstanceUpdatePolicy> {
    static constexpr std::array entries{
        RawValueEntry<MultiAppInstanceUpdatePolicy>{MultiAppInstanceUpdatePolicy::automatic, "automatic"},
        RawValueEntry<MultiAppInstanceUpdatePolicy>{MultiAppInstanceUpdatePolicy::confirmBeforeUpdate, "confirm-before-update"},
        RawValueEntry<MultiAppInstanceUpdatePolicy>{MultiAppInstanceUpdatePolicy::detectOnly, "detect-only"},
        RawValueEntry<MultiAppInstanceUpdatePolicy>{MultiAppInstanceUpdatePolicy::disabled, "disabled"},
    };
};

/// The policy's name as the pages show it.
[[nodiscard]] std::string_view localizedName(MultiAppInstanceUpdatePolicy value) noexcept;

inline void to_json(Json& json, MultiAppInstanceUpdatePolicy value) { json = std::string(rawValue(value)); }
inline void from_json(const Json& json, MultiAppInstanceUpdatePolicy& value) { value = json::decodeRawValue<MultiAppInstanceUpdatePolicy>(json); }

} // namespace tessra
