#include "tests/TessraBuiltins/MultiAppRecords/RecordSamples.h"

#include "TessraCore/Foundation/JSONCoding.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tessra::test {
namespace {

/// A valid instance document with one thing broken.
struct BrokenDocument {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* namedInMessage;
};

void set(Json& document, const char* key, Json value) { document[key] = std::move(value); }

const std::vector<BrokenDocument>& brokenInstances()
{
    static const std::vector<BrokenDocument> cases{
        {"fractional-second date", [](Json& d) { set(d, "createdAt", "2026-03-05T08:05:00.5Z"); }, "createdAt"},
        {"date with an offset", [](Json& d) { set(d, "updatedAt", "2026-03-05T16:06:00+08:00"); }, "updatedAt"},
        {"date with a lower-case z", [](Json& d) { set(d, "createdAt", "2026-03-05T08:05:00z"); }, "createdAt"},
        {"date with a lower-case t", [](Json& d) { set(d, "createdAt", "2026-03-05t08:05:00Z"); }, "createdAt"},
        {"date as a number", [](Json& d) { set(d, "createdAt", 1772697900); }, "createdAt"},
        {"nested date with an offset",
         [](Json& d) { d["signing"]["signedAt"] = "2026-03-05T08:03:00-0500"; }, "signedAt"},
        {"unknown engine", [](Json& d) { set(d, "engine", "sandbox"); }, "engine"},
        {"engine in another letter case", [](Json& d) { set(d, "engine", "Clone"); }, "engine"},
        {"unknown grade", [](Json& d) { set(d, "compatibilityGrade", "E"); }, "compatibilityGrade"},
        {"update policy in C++ spelling", [](Json& d) { set(d, "updatePolicy", "confirmBeforeUpdate"); }, "updatePolicy"},
        {"unknown update state", [](Json& d) { set(d, "updateState", "paused"); }, "updateState"},
        {"missing required key", [](Json& d) { d.erase("name"); }, "name"},
        {"required key as null", [](Json& d) { set(d, "instanceDirectory", nullptr); }, "instanceDirectory"},
        {"missing list", [](Json& d) { d.erase("notes"); }, "notes"},
        {"number as text", [](Json& d) { set(d, "isolationLevel", "2"); }, "isolationLevel"},
        {"fractional integer", [](Json& d) { set(d, "isolationLevel", 1.5); }, "isolationLevel"},
        {"boolean as number", [](Json& d) { set(d, "isSandboxed", 1); }, "isSandboxed"},
        {"list element of the wrong type", [](Json& d) { set(d, "launchArguments", Json::parse("[\"a\", 2]")); },
         "launchArguments"},
        {"record as text", [](Json& d) { set(d, "signing", "ad-hoc"); }, "signing"},
        {"UUID without hyphens", [](Json& d) { set(d, "id", "3F2A9C1E000040008000000000000004"); }, "id"},
        {"UUID in braces", [](Json& d) { set(d, "id", "{3F2A9C1E-0000-4000-8000-000000000004}"); }, "id"},
        {"UUID with a non-hex digit", [](Json& d) { set(d, "originalApplicationID", "3F2A9C1E-0000-4000-8000-00000000000G"); },
         "originalApplicationID"},
        {"path without the file scheme", [](Json& d) { set(d, "dataPath", "/data/Instances/A/Data/"); }, "dataPath"},
        {"URL with a host", [](Json& d) { set(d, "dataPath", "file://server/data/"); }, "dataPath"},
        {"URL with a broken escape", [](Json& d) { set(d, "customIconPath", "file:///a%2"); }, "customIconPath"},
    };
    return cases;
}

TEST(MultiAppRecordDecoding, EachBrokenInstanceFailsAloneWithJSONErrorNamingTheKey)
{
    const Json valid = json::encode(RecordSamples<MultiAppInstance>::full());
    ASSERT_NO_THROW((void)json::decode<MultiAppInstance>(valid));
    for (const auto& c : brokenInstances()) {
        Json document = valid;
        c.breakIt(document);
        try {
            (void)JSONCoding::decode<MultiAppInstance>(document.dump());
            ADD_FAILURE() << c.what << " was read";
        } catch (const JSONError& error) {
            EXPECT_EQ(error.kind(), JSONError::Kind::decoding) << c.what;
            EXPECT_NE(std::string(error.what()).find(c.namedInMessage), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST(MultiAppRecordDecoding, OneBrokenRecordFailsTheWholeList)
{
    const Json good = json::encode(RecordSamples<MultiAppInstance>::minimal());
    Json bad = good;
    bad["engine"] = "sandbox";
    const Json list = Json::array({good, bad, good});
    EXPECT_THROW((void)JSONCoding::decode<std::vector<MultiAppInstance>>(list.dump()), JSONError);
    EXPECT_EQ(JSONCoding::decode<std::vector<MultiAppInstance>>(Json::array({good, good}).dump()).size(), 2U);
}

TEST(MultiAppRecordDecoding, EveryConfigurationKeyIsRequired)
{
    const Json valid = json::encode(RecordSamples<MultiAppConfig>::minimal());
    for (const auto& [key, value] : valid.items()) {
        Json document = valid;
        document.erase(key);
        EXPECT_THROW((void)json::decode<MultiAppConfig>(document), JSONError) << key;
    }
}

TEST(MultiAppRecordDecoding, ADocumentThatIsNotAnObjectFails)
{
    for (const char* text : {"[]", "\"x\"", "3", "null"})
        EXPECT_THROW((void)JSONCoding::decode<MultiAppBackupRecord>(text), JSONError) << text;
}

} // namespace
} // namespace tessra::test
