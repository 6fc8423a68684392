#include "Platform/Bundle/PropertyList.h"
#include "Platform/Bundle/PropertyListDocument.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace tessra {
namespace {

constexpr const char* kInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>com.example.app</string>
<key>CFBundleIconName</key><string>AppIcon</string>
<key>Built</key><date>2024-01-02T03:04:05Z</date>
<key>Blob</key><data>AAEC/w==</data>
<key>Count</key><integer>-7</integer>
<key>Nested</key><dict><key>When</key><date>2001-02-03T04:05:06Z</date></dict>
</dict></plist>
)";

std::string binaryForm(const std::string& xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    std::free(bytes);
    plist_free(root);
    return binary;
}

TEST(PropertyListDocument, EditsKeepTheDatesDataAndIntegersTheyDoNotTouch)
{
    for (const std::string& input : {std::string(kInfo), binaryForm(kInfo)}) {
        auto document = PropertyList::Document::parse(input);
        ASSERT_TRUE(document);
        ASSERT_TRUE(document->isDictionary());
        EXPECT_EQ(document->string("CFBundleIdentifier"), "com.example.app");
        EXPECT_EQ(document->string("Built"), std::nullopt) << "a date is no string";

        document->setString("CFBundleIdentifier", "com.example.app.tessra.3F2A9C1E");
        document->setBoolean("LSUIElement", true);
        document->setInteger("TessraHelperVersion", 5);
        document->remove("CFBundleIconName");
        document->remove("NoSuchKey");
        const std::string xml = document->xml();

        EXPECT_NE(xml.find("<date>2024-01-02T03:04:05Z</date>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<date>2001-02-03T04:05:06Z</date>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("AAEC/w=="), std::string::npos) << xml;
        const auto reread = PropertyList::parse(xml);
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->at("CFBundleIdentifier"), "com.example.app.tessra.3F2A9C1E");
        EXPECT_EQ(reread->at("Count"), -7);
        EXPECT_EQ(reread->at("LSUIElement"), true);
        EXPECT_EQ(reread->at("TessraHelperVersion"), 5);
        EXPECT_FALSE(reread->contains("CFBundleIconName"));
        EXPECT_TRUE(reread->at("Built").is_null()) << "still a date, which the JSON form cannot show";
    }
}

TEST(PropertyListDocument, RefusesWhatIsNoPropertyListAndEditsOnlyADictionary)
{
    EXPECT_FALSE(PropertyList::Document::parse(""));
    EXPECT_FALSE(PropertyList::Document::parse("not a property list"));

    auto array = PropertyList::Document::parse("<plist version=\"1.0\"><array><string>a</string></array></plist>");
    ASSERT_TRUE(array);
    EXPECT_FALSE(array->isDictionary());
    EXPECT_EQ(array->string("a"), std::nullopt);
    EXPECT_THROW(array->setString("a", "b"), std::logic_error);
    EXPECT_THROW(array->remove("a"), std::logic_error);
    EXPECT_NE(array->xml().find("<array>"), std::string::npos);
}

TEST(PropertyListDocument, ANewDictionaryWritesItsStrings)
{
    auto document = PropertyList::Document::dictionary();
    document.setString("CFBundleName", "启动台 \"<&>\"");
    const auto reread = PropertyList::parse(document.xml());
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread, nlohmann::json({{"CFBundleName", "启动台 \"<&>\""}}));
}

} // namespace
} // namespace tessra
