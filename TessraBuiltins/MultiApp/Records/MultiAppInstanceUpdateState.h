#pragma once

#include "TessraCore/Foundation/RawValue.h"

#include <string_view>

namespace tessra {

/// Where an instance stands in its update cycle.
enum class MultiAppInstanceUpdateState { upToDate, updateAvailable, analyzing, backingUp, staging, signing, verifying, readyToSwitch, updating, completed, failed, rolledBack };

template <>
struct RawValueTable<MultiAppInstanceUpdateState> {
    static constexpr std::array entries{
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::upToDate, "up-to-date"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::updateAvailable, "update-available"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::analyzing, "analyzing"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::backingUp, "backing-up"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::staging, "staging"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::signing, "signing"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::verifying, "verifying"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::readyToSwitch, "ready-to-switch"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::updating, "updating"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::completed, "completed"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::failed, "failed"},
        RawValueEntry<MultiAppInstanceUpdateState>{MultiAppInstanceUpdateState::rolledBack, "rolled-back"},
    };
};

/// The state's name as the pages show it.
[[nodiscard]] std::string_view localizedName(MultiAppInstanceUpdateState value) noexcept;

inline void to_json(Json& json, MultiAppInstanceUpdateState value) { json = std::string(rawValue(value)); }
inline void from_json(const Json& json, MultiAppInstanceUpdateState& value) { value = json::decodeRawValue<MultiAppInstanceUpdateState>(json); }

} // namespace tessra
