#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"

namespace tessra {

void to_json(Json& json, const MultiAppCompatibilityReport& value)
{
    // Built aside: when a field cannot be written, nothing half-built is left in `json`
    // (a converting constructor of the JSON library would never free it).
    Json result = Json::object();
    json::put(result, "grade", value.grade);
    json::put(result, "recommendedEngine", value.recommendedEngine);
    json::put(result, "supportedEngines", value.supportedEngines);
    json::put(result, "riskLevel", value.riskLevel);
    json::put(result, "isolationLevel", value.isolationLevel);
    json::put(result, "checks", value.checks);
    json::put(result, "warnings", value.warnings);
    json::put(result, "evidence", value.evidence);
    json = std::move(result);
}

void from_json(const Json& json, MultiAppCompatibilityReport& value)
{
    MultiAppCompatibilityReport result;
    result.grade = json::required<MultiAppCompatibilityGrade>(json, "grade");
    result.recommendedEngine = json::required<MultiAppEngine>(json, "recommendedEngine");
    result.supportedEngines = json::required<std::vector<MultiAppEngine>>(json, "supportedEngines");
    result.riskLevel = json::required<MultiAppRiskLevel>(json, "riskLevel");
    result.isolationLevel = json::required<int>(json, "isolationLevel");
    result.checks = json::required<std::vector<MultiAppCompatibilityCheck>>(json, "checks");
    result.warnings = json::required<std::vector<std::string>>(json, "warnings");
    result.evidence = json::required<std::vector<std::string>>(json, "evidence");
    value = std::move(result);
}

} // namespace tessra
