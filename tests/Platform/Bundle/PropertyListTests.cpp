#include "Platform/Bundle/PropertyList.h"

#include "Platform/Bundle/PropertyListDocument.h"
#include "tests/Support/HostilePropertyLists.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tessra {
namespace {

std::string xmlPlist(const std::string& body)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" + body + "</plist>";
}

TEST(PropertyList, XMLValuesKeepTheirKindAndDatesAndDataBecomeNull)
{
    const auto value = PropertyList::parse(xmlPlist(R"(<dict>
  <key>text</key><string>版本 2</string>
  <key>empty</key><string></string>
  <key>count</key><integer>42</integer>
  <key>negative</key><integer>-3</integer>
  <key>ratio</key><real>1.5</real>
  <key>on</key><true/>
  <key>list</key><array><string>a</string><integer>1</integer></array>
  <key>nested</key><dict><key>k</key><string>v</string></dict>
  <key>when</key><date>2026-01-02T03:04:05Z</date>
  <key>blob</key><data>AAEC</data>
</dict>)"));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, nlohmann::json::parse(R"({
        "text": "版本 2", "empty": "", "count": 42, "negative": -3, "ratio": 1.5, "on": true,
        "list": ["a", 1], "nested": {"k": "v"}, "when": null, "blob": null})"));
}

TEST(PropertyList, BinaryListsAreReadLikeXML)
{
    plist_t dictionary = plist_new_dict();
    plist_dict_set_item(dictionary, "CFBundleVersion", plist_new_string("17"));
    plist_dict_set_item(dictionary, "Size", plist_new_uint(9));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(dictionary, &bytes, &length);
    plist_free(dictionary);
    ASSERT_NE(bytes, nullptr);
    const std::string binary(bytes, length);
    std::free(bytes);
    ASSERT_TRUE(binary.starts_with("bplist00"));

    EXPECT_EQ(PropertyList::parse(binary), nlohmann::json::parse(R"({"CFBundleVersion": "17", "Size": 9})"));
}

TEST(PropertyList, BytesThatAreNoPropertyListGiveNothing)
{
    for (const std::string& bytes : {std::string(), std::string("not a plist"), std::string("bplist00\x01\x02", 10),
                                    xmlPlist("<dict><key>a</key>")})
        EXPECT_FALSE(PropertyList::parse(bytes)) << bytes;
}

TEST(PropertyList, AStringOrKeyHoldingANulByteMakesTheListUnreadable)
{
    const std::string nul(1, '\0');
    // The hand-made binary form reads like any other.
    EXPECT_EQ(PropertyList::parse(test::binaryDictionary({{test::binaryASCII("CFBundleIdentifier"), test::binaryASCII("x")},
                                                          {test::binaryUTF16("Name"), test::binaryUTF16("caf\xe9")}})),
              (nlohmann::json {{"CFBundleIdentifier", "x"}, {"Name", "café"}}));

    for (const auto& [name, bytes] : test::propertyListsHoldingNul()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PropertyList::parse(bytes));
        // The editable form reads the other strings and refuses the one holding the byte.
        const auto document = PropertyList::Document::parse(bytes);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->string("CFBundleIdentifier"), "com.example.hostile");
        if (name.ends_with("string"))
            EXPECT_FALSE(document->string("CFBundleName"));
    }

    // libplist's binary reader ends an ASCII string at a NUL byte (without asserting):
    // the text before it is what reads.
    const auto cut = PropertyList::parse(test::binaryDictionary(
        {{test::binaryASCII("CFBundleName"), test::binaryASCII("Hostile" + nul + "Name")}}));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->value("CFBundleName", ""), "Hostile");
}

} // namespace
} // namespace tessra
