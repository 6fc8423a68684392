#include "TessraBuiltins/MultiApp/Records/FileUrl.h"

#include "TessraCore/Foundation/JSONError.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

TEST(FileUrl, APathWithABlankAndChineseRoundTrips)
{
    const FileUrl folder{"/home/u/应用 程序/微信 2.app", true};
    const std::string text = folder.urlText();
    EXPECT_EQ(text, "file:///home/u/%E5%BA%94%E7%94%A8%20%E7%A8%8B%E5%BA%8F/%E5%BE%AE%E4%BF%A1%202.app/");
    const auto read = FileUrl::fromUrlText(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->path, folder.path);
    EXPECT_TRUE(read->isDirectory);
    EXPECT_EQ(*read, folder);
}

TEST(FileUrl, OnlyUnreservedCharactersSubDelimitersColonAtAndSlashStayAsTheyAre)
{
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"/a-b._~c", "file:///a-b._~c"},
        {"/!$&'()*+,;=:@", "file:///!$&'()*+,;=:@"},
        {"/a b%c#d?e", "file:///a%20b%25c%23d%3Fe"},
        {"/[x]{y}\"<>\\^`|", "file:///%5Bx%5D%7By%7D%22%3C%3E%5C%5E%60%7C"},
        {"/\x01\x7f\xff", "file:///%01%7F%FF"},
    };
    for (const auto& c : cases) {
        const FileUrl url{c.path, false};
        EXPECT_EQ(url.urlText(), c.text);
        const auto read = FileUrl::fromUrlText(c.text);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->path, c.path);
        EXPECT_FALSE(read->isDirectory);
    }
}

TEST(FileUrl, AFinalSlashMarksAFolderAndEitherEndingReads)
{
    EXPECT_EQ((FileUrl{"/data/x", true}).urlText(), "file:///data/x/");
    EXPECT_EQ((FileUrl{"/data/x/", true}).urlText(), "file:///data/x/");
    EXPECT_EQ((FileUrl{"/data/x/", false}).urlText(), "file:///data/x");
    EXPECT_EQ((FileUrl{"/", true}).urlText(), "file:///");

    const auto file = FileUrl::fromUrlText("file:///data/x");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->isDirectory);
    const auto lowerEscape = FileUrl::fromUrlText("file:///a%e5%be%ae/");
    ASSERT_TRUE(lowerEscape);
    EXPECT_EQ(lowerEscape->path, "/a微");
    EXPECT_TRUE(lowerEscape->isDirectory);
    const auto root = FileUrl::fromUrlText("file:///");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->path, "/");
    EXPECT_TRUE(root->isDirectory);
}

TEST(FileUrl, EqualityComparesTheUrlTexts)
{
    EXPECT_EQ((FileUrl{"/a/b/", false}), (FileUrl{"/a/b", false}));
    EXPECT_FALSE((FileUrl{"/a/b", true}) == (FileUrl{"/a/b", false}));
    EXPECT_FALSE((FileUrl{"/a/b", false}) == (FileUrl{"/a/c", false}));
}

TEST(FileUrl, TextsThatAreNotLocalFileUrlsDoNotRead)
{
    for (const char* text : {"", "/data/x", "file:/data/x", "file://host/data", "FILE:///data", "http:///data",
                             "file://", "file:///a%", "file:///a%4", "file:///a%GG", "file:///a%00b"})
        EXPECT_FALSE(FileUrl::fromUrlText(text)) << text;
}

TEST(FileUrl, ARelativePathHasNoUrlText)
{
    try {
        (void)FileUrl{"relative/x", false}.urlText();
        FAIL() << "a relative path was written";
    } catch (const JSONError& error) {
        EXPECT_EQ(error.kind(), JSONError::Kind::encoding);
    }
}

} // namespace
} // namespace tessra
