/*
 * Declares the record of one task, its equality and its JSON conversion.
 */
#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppTaskStatus.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <optional>
#include <string>

namespace tessra {

/// One multi-app task; `progress` runs from 0 to 1.
struct MultiAppTaskRecord final {
    Uuid id;
    std::string type;
    std::string source;
    std::string target;
    // Value-initialised to the first enumerator, `pending`.
    MultiAppTaskStatus status{};
    double progress = 0.0;
    std::string message;
    MultiAppDate createdAt;
    std::optional<MultiAppDate> startedAt;
    std::optional<MultiAppDate> completedAt;

    // Compares member by member, so `progress` must match exactly and two records with the same id
    // but different messages are unequal. Two absent dates count as equal.
    friend bool operator==(const MultiAppTaskRecord&, const MultiAppTaskRecord&) = default;
};

void to_json(Json& json, const MultiAppTaskRecord& value);
/// Every key but startedAt, completedAt is required.
void from_json(const Json& json, MultiAppTaskRecord& value);

} // namespace tessra
