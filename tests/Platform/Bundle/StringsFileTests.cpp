#include "Platform/Bundle/StringsFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessra {
namespace {

using nlohmann::json;

/// `text` (ASCII and BMP characters given as UTF-16 units) as UTF-16 bytes with a mark.
std::string utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct TableCase {
    const char* description;
    std::string bytes;
    json expected;
};

TEST(StringsFile, TextTablesReadInEveryEncoding)
{
    const TableCase cases[] = {
        {"UTF-8 pairs with both kinds of comment",
         "/* Localised names */\n\"CFBundleName\" = \"Notes\"; // short\n\"CFBundleDisplayName\"=\"My Notes\" ;\n",
         {{"CFBundleName", "Notes"}, {"CFBundleDisplayName", "My Notes"}}},
        {"a UTF-8 mark is skipped", "\xEF\xBB\xBF\"CFBundleName\" = \"笔记\";", {{"CFBundleName", "笔记"}}},
        {"UTF-16, little-endian", utf16(u"\"CFBundleName\" = \"\u7B14\u8BB0\";\n", false), {{"CFBundleName", "笔记"}}},
        {"UTF-16, big-endian", utf16(u"/* x */ \"CFBundleName\" = \"Notes\";", true), {{"CFBundleName", "Notes"}}},
        {"plain words as keys and values", "CFBundleName = Notes_2;", {{"CFBundleName", "Notes_2"}}},
        {"a key alone stands for itself", "\"Done\";", {{"Done", "Done"}}},
        {"escapes", R"("k" = "a\"b\\c\nd\te\rf\U00e9\U4E2D";)", {{"k", "a\"b\\c\nd\te\rf\u00e9\u4e2d"}}},
        {"a surrogate pair in \\U escapes", R"("k" = "\UD83D\UDE00";)", {{"k", "\U0001F600"}}},
        {"a lone surrogate becomes U+FFFD", R"("k" = "\UD83D!";)", {{"k", "\uFFFD!"}}},
        {"invalid UTF-8 becomes U+FFFD", "\"k\" = \"a\xFF" "b\";", {{"k", "a\uFFFDb"}}},
        {"an unpaired UTF-16 surrogate becomes U+FFFD", utf16(u"\"k\" = \"\xD800x\";", false), {{"k", "\uFFFDx"}}},
        {"a later key replaces an earlier one", "\"k\" = \"1\"; \"k\" = \"2\";", {{"k", "2"}}},
        {"nothing but comments is an empty table", "// nothing\n/* at all */", json::object()},
        {"an XML property list", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>CFBundleName</key><string>Notes</string></dict></plist>)",
         {{"CFBundleName", "Notes"}}},
    };
    for (const auto& c : cases) {
        const auto table = StringsFile::parse(c.bytes);
        ASSERT_TRUE(table) << c.description;
        EXPECT_EQ(*table, c.expected) << c.description;
    }
}

TEST(StringsFile, MalformedTextIsNoTable)
{
    const std::pair<const char*, std::string> cases[] = {
        {"a missing semicolon", "\"a\" = \"1\"\n\"b\" = \"2\";"},
        {"an unterminated string", "\"a\" = \"1\"; \"b\" = \"2;"},
        {"an unterminated comment", "\"a\" = \"1\"; /* open"},
        {"a missing value", "\"a\" = ;"},
        {"a cut-off \\U escape", R"("a" = "\U12";)"},
        {"a stray character", "\"a\" = \"1\"; }"},
        {"an XML list that is no dictionary, then no text form",
         R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array/></plist>)"},
    };
    for (const auto& [description, bytes] : cases)
        EXPECT_FALSE(StringsFile::parse(bytes)) << description;
}

} // namespace
} // namespace tessra
