#pragma once

#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <vector>

namespace tessra {

/// What a scanned bundle holds: its nested code units (file names in code-point order),
/// entitlement groups, profile and architectures.
struct MultiAppStructureInfo final {
    std::vector<std::string> frameworks;
    std::vector<std::string> helpers;
    std::vector<std::string> xpcServices;
    std::vector<std::string> plugIns;
    std::vector<std::string> appExtensions;
    std::vector<std::string> loginItems;
    std::vector<std::string> watchApps;
    std::vector<std::string> appGroups;
    std::vector<std::string> keychainAccessGroups;
    bool hasProvisioningProfile = false;
    std::vector<std::string> architectures;
    bool hasElectronFramework = false;

    /// True when any of the seven lists of nested code units is not empty; groups and
    /// architectures do not count.
    [[nodiscard]] bool hasNestedComponents() const noexcept;
    /// "<n> 个 Framework", "<n> 个 Helper", … for each non-empty list of nested code units, in list order.
    [[nodiscard]] std::vector<std::string> componentSummary() const;

    friend bool operator==(const MultiAppStructureInfo&, const MultiAppStructureInfo&) = default;
};

void to_json(Json& json, const MultiAppStructureInfo& value);
/// Every key is required.
void from_json(const Json& json, MultiAppStructureInfo& value);

} // namespace tessra
