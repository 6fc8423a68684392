/*
 * Defines the task states and the texts that carry them in JSON.
 */
#pragma once

#include "TessraCore/Foundation/RawValue.h"

namespace tessra {

/// The state of a multi-app task.
enum class MultiAppTaskStatus { pending, running, waiting, completed, failed, cancelled };

// These texts are the stored form: changing one affects records already written with the old text,
// while renaming an enumerator does not.
template <>
struct RawValueTable<MultiAppTaskStatus> {
    static constexpr std::array entries{
        RawValueEntry<MultiAppTaskStatus>{MultiAppTaskStatus::pending, "pending"},
        RawValueEntry<MultiAppTaskStatus>{MultiAppTaskStatus::running, "running"},
        RawValueEntry<MultiAppTaskStatus>{MultiAppTaskStatus::waiting, "waiting"},
        RawValueEntry<MultiAppTaskStatus>{MultiAppTaskStatus::completed, "completed"},
        RawValueEntry<MultiAppTaskStatus>{MultiAppTaskStatus::failed, "failed"},
        RawValueEntry<MultiAppTaskStatus>{MultiAppTaskStatus::cancelled, "cancelled"},
    };
};

inline void to_json(Json& json, MultiAppTaskStatus value) { json = std::string(rawValue(value)); }
// The assignment runs only once decodeRawValue has returned, so `value` is unchanged if that call
// throws.
inline void from_json(const Json& json, MultiAppTaskStatus& value) { value = json::decodeRawValue<MultiAppTaskStatus>(json); }

} // namespace tessra
