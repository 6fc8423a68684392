#include "tests/TessraBuiltins/MultiAppRecords/RecordSamples.h"

#include "TessraBuiltins/MultiApp/Records/MultiAppJSON.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

TEST(MultiAppJSON, EncodeGivesTheRecordsTreeWithNumbersAsDoubles)
{
    const JSONValue value = MultiAppJSON::encode(RecordSamples<MultiAppStatusSnapshot>::full());
    const auto* object = value.objectValue();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->at("applicationCount"), JSONValue(12.0));
    EXPECT_EQ(object->at("dataDirectory"), JSONValue("file:///home/u/.local/share/Tessra/PluginData/x/"));
    EXPECT_EQ(value, JSONValue::fromJSON(json::encode(RecordSamples<MultiAppStatusSnapshot>::full())));
}

TEST(MultiAppJSON, ARecordThatCannotBeWrittenBecomesNullOnItsOwn)
{
    MultiAppStatusSnapshot relative = RecordSamples<MultiAppStatusSnapshot>::full();
    relative.dataDirectory = FileUrl{"relative/folder", true};
    EXPECT_TRUE(MultiAppJSON::encode(relative).isNull());

    MultiAppTaskRecord notANumber = RecordSamples<MultiAppTaskRecord>::full();
    notANumber.progress = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(MultiAppJSON::encode(notANumber).isNull());

    const auto good = RecordSamples<MultiAppStatusSnapshot>::minimal();
    const JSONValue array = MultiAppJSON::encodeArray(std::vector<MultiAppStatusSnapshot>{good, relative, good});
    const auto* elements = array.arrayValue();
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->size(), 3U);
    EXPECT_EQ((*elements)[0], MultiAppJSON::encode(good));
    EXPECT_TRUE((*elements)[1].isNull());
    EXPECT_EQ((*elements)[2], MultiAppJSON::encode(good));
    EXPECT_EQ(MultiAppJSON::encodeArray(std::vector<MultiAppStatusSnapshot>{}), JSONValue(JSONValue::Array{}));
}

} // namespace
} // namespace tessra::test
