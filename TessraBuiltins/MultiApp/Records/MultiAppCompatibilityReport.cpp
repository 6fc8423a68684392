#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"

namespace tessra {

void to_json(Json& json, const MultiAppCompatibilityReport& value)
{
    json = Json::object();
    json::put(json, "grade", value.grade);
    json::put(json, "recommendedEngine", value.recommendedEngine);
    json::put(json, "supportedEngines", value.supportedEngines);
    json::put(json, "riskLevel", value.riskLevel);
    json::put(json, "isolationLevel", value.isolationLevel);
    json::put(json, "checks", value.checks);
    json::put(json, "warnings", value.warnings);
    json::put(json, "evidence", value.evidence);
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
