#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationCheck.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// Which resources an instance shares with the others, and its isolation level (0-4).
struct MultiAppIsolationReport final {
    Uuid instanceID;
    std::string instanceName;
    MultiAppEngine engine{};
    int level = 0;
    std::vector<MultiAppIsolationCheck> checks;
    std::vector<std::string> sharedResources;
    std::vector<std::string> notes;

    /// "L0 仅进程分离" … "L4 系统级隔离" for levels 0-4, "未知隔离等级" for any other.
    [[nodiscard]] std::string levelName() const;

    friend bool operator==(const MultiAppIsolationReport&, const MultiAppIsolationReport&) = default;
};

void to_json(Json& json, const MultiAppIsolationReport& value);
/// Every key is required.
void from_json(const Json& json, MultiAppIsolationReport& value);

} // namespace tessra
