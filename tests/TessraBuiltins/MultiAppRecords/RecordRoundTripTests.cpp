/*
 * Sends each multi-app record kind through JSON and back, and pins the text forms of selected
 * fields. The typed tests take the full and minimal samples of a kind from RecordSamples, encode
 * them, and compare the decoded values, the re-encoded text and the sets of keys. The plain tests
 * start from the same samples, alter single keys or fields where needed, and check one rule at a
 * time, such as null handling, UUID case or time truncation. The tests share no changing state, so
 * their order does not matter.
 */
#include "tests/TessraBuiltins/MultiAppRecords/RecordSamples.h"

#include "TessraCore/Foundation/JSONCoding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tessra::test {
namespace {

// Collects top-level keys only. Keys of nested objects are not seen, so a nested optional field
// needs a check of its own.
std::set<std::string> keysOf(const Json& object)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

// Empty on purpose: the record type is the only parameter. A kind added to RecordKinds also needs
// a RecordSamples specialization, or the typed tests do not compile for it.
template <class Record>
class MultiAppRecordRoundTrip : public ::testing::Test {};

using RecordKinds = ::testing::Types<MultiAppCompatibilityCheck, MultiAppIsolationCheck, MultiAppOperation,
                                     MultiAppComponentPlan, MultiAppSignatureInfo, MultiAppStructureInfo, MultiAppApplication,
                                     MultiAppCompatibilityReport, MultiAppIsolationReport, MultiAppIsolationComparison,
                                     MultiAppInspection, MultiAppSigningSummary, MultiAppInstance, MultiAppSigningPlan,
                                     MultiAppCreatePlan, MultiAppConfig, MultiAppTaskRecord, MultiAppUpdateRecord,
                                     MultiAppBackupRecord, MultiAppUpdateDetection, MultiAppUpdatePlan,
                                     MultiAppLaunchResult, MultiAppStopResult, MultiAppRestoreResult,
                                     MultiAppStatusSnapshot>;
TYPED_TEST_SUITE(MultiAppRecordRoundTrip, RecordKinds);

TYPED_TEST(MultiAppRecordRoundTrip, FullAndMinimalRecordsReadBackEqual)
{
    for (const TypeParam& record : {RecordSamples<TypeParam>::full(), RecordSamples<TypeParam>::minimal()}) {
        const std::string text = JSONCoding::encode(record, true);
        const auto decoded = JSONCoding::decode<TypeParam>(text);
        EXPECT_EQ(decoded, record) << text;
        // Comparing the text again catches a value that operator== would overlook but that is
        // written differently after decoding.
        EXPECT_EQ(JSONCoding::encode(decoded, true), text);
    }
    // Guards the loop above: if operator== returned true for everything, or both samples were the
    // same, the equality checks would prove nothing.
    EXPECT_FALSE(RecordSamples<TypeParam>::full() == RecordSamples<TypeParam>::minimal());
}

TYPED_TEST(MultiAppRecordRoundTrip, MinimalRecordLeavesOutExactlyTheOptionalKeys)
{
    const Json full = json::encode(RecordSamples<TypeParam>::full());
    const Json minimal = json::encode(RecordSamples<TypeParam>::minimal());
    // Starts from the full record's keys and takes away the optional ones; what is left must be
    // the minimal record's keys. For MultiAppTaskRecord that removes startedAt and completedAt. An
    // optional key missing from the list fails here, and so does a required key that the minimal
    // record drops.
    std::set<std::string> expected = keysOf(full);
    for (const auto& key : RecordSamples<TypeParam>::optionalKeys) {
        // Erasing an unknown key does nothing, so a misspelled entry in optionalKeys would go
        // unnoticed without this check.
        ASSERT_TRUE(expected.contains(key)) << key;
        expected.erase(key);
    }
    EXPECT_EQ(keysOf(minimal), expected);
    // An absent field has to be left out, not written as null.
    for (const auto& [key, value] : minimal.items())
        EXPECT_FALSE(value.is_null()) << key;
}

TEST(MultiAppRecordJSON, ComponentIdentifiersAreLeftOutWhenAbsent)
{
    const Json plan = json::encode(RecordSamples<MultiAppSigningPlan>::minimal());
    EXPECT_EQ(keysOf(plan.at("components").at(0)), (std::set<std::string>{"path", "kind"}));
}

TEST(MultiAppRecordJSON, FieldsAreWrittenInTheirJSONForms)
{
    const Json instance = json::encode(RecordSamples<MultiAppInstance>::full());
    EXPECT_EQ(instance.at("id"), "3F2A9C1E-0000-4000-8000-000000000004");
    EXPECT_EQ(instance.at("engine"), "clone");
    EXPECT_EQ(instance.at("updatePolicy"), "confirm-before-update");
    EXPECT_EQ(instance.at("updateState"), "ready-to-switch");
    EXPECT_EQ(instance.at("compatibilityGrade"), "B");
    EXPECT_EQ(instance.at("createdAt"), "2026-03-05T08:05:00Z");
    // The sample path has no trailing slash; the JSON form gains one because the URL is marked as
    // a folder. The icon path below is marked as a file and gets none.
    EXPECT_EQ(instance.at("instanceDirectory"), "file:///data/Instances/A/");
    EXPECT_EQ(instance.at("customIconPath"), "file:///home/u/Pictures/%E5%9B%BE%E6%A0%87%201.png");
    // An optional boolean that holds false is still written, which keeps it apart from one that is
    // not set.
    EXPECT_EQ(instance.at("isSandboxed"), false);

    const Json application = json::encode(RecordSamples<MultiAppApplication>::full());
    EXPECT_EQ(application.at("signature").at("status"), "unsigned");
    EXPECT_EQ(application.at("executablePath"),
              "file:///Applications/%E7%BC%96%E8%BE%91%E5%99%A8%20Pro.app/Contents/MacOS/Editor");

    const Json report = json::encode(RecordSamples<MultiAppCompatibilityReport>::full());
    EXPECT_EQ(report.at("riskLevel"), "R4");
    EXPECT_EQ(report.at("supportedEngines"), Json::parse(R"(["clone", "isolated"])"));
    EXPECT_FALSE(report.at("checks").at(0).contains("id"));
}

TEST(MultiAppRecordJSON, AnOptionalKeyWrittenAsNullReadsAsAbsent)
{
    // The writer leaves absent fields out, but the reader must also take null for them. The six
    // keys are the ones listed in the optionalKeys of MultiAppInstance.
    Json document = json::encode(RecordSamples<MultiAppInstance>::minimal());
    for (const auto* key : {"sourceTeamIdentifier", "sourceExecutableSHA256", "adapterID", "isSandboxed", "signing",
                            "customIconPath"})
        document[key] = nullptr;
    EXPECT_EQ(json::decode<MultiAppInstance>(document), RecordSamples<MultiAppInstance>::minimal());
}

TEST(MultiAppRecordJSON, ProgressAcceptsAnIntegerAndProcessIdsKeepTheirSign)
{
    Json task = json::encode(RecordSamples<MultiAppTaskRecord>::minimal());
    // JSON tells the integer 1 from 1.0, so a reader that insisted on a floating-point number
    // would refuse this.
    task["progress"] = 1;
    EXPECT_EQ(json::decode<MultiAppTaskRecord>(task).progress, 1.0);

    const auto stop = json::decode<MultiAppStopResult>(json::encode(RecordSamples<MultiAppStopResult>::full()));
    // 2147483647 is the largest value of a signed 32-bit integer.
    EXPECT_EQ(stop.terminatedProcesses, (std::vector<std::int32_t>{4242, 2147483647}));
    EXPECT_EQ(stop.remainingProcesses, (std::vector<std::int32_t>{-1}));
}

TEST(MultiAppRecordJSON, ALowerCaseUuidReadsAndIsWrittenUpperCase)
{
    Json document = json::encode(RecordSamples<MultiAppLaunchResult>::minimal());
    document["instanceID"] = "3f2a9c1e-0000-4000-8000-00000000000a";
    const auto result = json::decode<MultiAppLaunchResult>(document);
    EXPECT_EQ(result.instanceID.text(), "3F2A9C1E-0000-4000-8000-00000000000A");
    EXPECT_EQ(json::encode(result).at("instanceID"), "3F2A9C1E-0000-4000-8000-00000000000A");
}

TEST(MultiAppRecordJSON, ATimeWithAFractionIsStoredTruncated)
{
    using namespace std::chrono;
    MultiAppTaskRecord task = RecordSamples<MultiAppTaskRecord>::minimal();
    const TimePoint exact = sys_days{year{2026} / 3 / 5} + hours{8} + seconds{7};
    // Rounding to the nearest second would turn 08:00:07.999 into 08:00:08. The fraction is
    // already gone once the field is assigned, so the record equals its decoded copy, whose text
    // holds whole seconds.
    task.createdAt = exact + milliseconds{999};
    task.startedAt = exact + microseconds{1};
    EXPECT_EQ(task.createdAt.time(), exact);
    EXPECT_EQ(task.startedAt->time(), exact);
    EXPECT_EQ(JSONCoding::decode<MultiAppTaskRecord>(JSONCoding::encode(task, false)), task);
    EXPECT_EQ(json::encode(task).at("createdAt"), "2026-03-05T08:00:07Z");
}

TEST(MultiAppRecordJSON, ExtremeDatesReadInTheExactFormWithinTheClocksRange)
{
    // The leap day is accepted in a leap year and refused in the year before. The year 9999 is
    // well formed and a real date, so it stands for the range limit. The rows after it break the
    // form: a space for the T, a one-digit month, a sign in the year, a trailing extra letter.
    const struct {
        const char* text;
        bool reads;
    } cases[] = {
        {"1970-01-01T00:00:00Z", true},
        {"2024-02-29T23:59:59Z", true},
        {"2023-02-29T00:00:00Z", false},
        {"2026-13-01T00:00:00Z", false},
        {"2026-01-01T24:00:00Z", false},
        {"2026-01-01T00:60:00Z", false},
        {"9999-12-31T23:59:59Z", false},
        {"2026-01-01 00:00:00Z", false},
        {"2026-1-01T00:00:00Z", false},
        {"+026-01-01T00:00:00Z", false},
        {"2026-01-01T00:00:00ZZ", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MultiAppDate::parse(c.text).has_value(), c.reads) << c.text;
}

} // namespace
} // namespace tessra::test
