/*
 * Defines the signature states and the texts that carry them in JSON.
 */
#pragma once

#include "TessraCore/Foundation/RawValue.h"

namespace tessra {

/// The state of an application's code signature; `notSigned` is written "unsigned".
enum class MultiAppSignatureStatus { valid, invalid, notSigned, unknown };

// The text is set per entry because `unsigned` is a C++ keyword and cannot name an enumerator.
template <>
struct RawValueTable<MultiAppSignatureStatus> {
    // `valid` is the first enumerator and so has the value 0, which is what `status{}` in
    // MultiAppSignatureInfo holds until a status is assigned.
    static constexpr std::array entries{
        RawValueEntry<MultiAppSignatureStatus>{MultiAppSignatureStatus::valid, "valid"},
        RawValueEntry<MultiAppSignatureStatus>{MultiAppSignatureStatus::invalid, "invalid"},
        RawValueEntry<MultiAppSignatureStatus>{MultiAppSignatureStatus::notSigned, "unsigned"},
        RawValueEntry<MultiAppSignatureStatus>{MultiAppSignatureStatus::unknown, "unknown"},
    };
};

inline void to_json(Json& json, MultiAppSignatureStatus value) { json = std::string(rawValue(value)); }
inline void from_json(const Json& json, MultiAppSignatureStatus& value) { value = json::decodeRawValue<MultiAppSignatureStatus>(json); }

} // namespace tessra
