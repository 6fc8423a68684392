/*
 * Checks three parsers of DesktopPictureSettings against tables of input text and expected answer:
 * unquoting what gsettings prints, finding the image in KDE's applets file, and turning a location
 * into a local path. Each test walks its table and prints the input of a row that fails. The
 * parsers take plain strings, so no desktop, bus or application object is set up here.
 */
#include "Platform/Qt/DesktopPictureSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessra::test {
namespace {

// An expected std::nullopt means the input gives no answer. That is not the same as an empty
// string: '' unquotes to an empty string, while empty output gives nothing.
struct TextCase {
    std::string input;
    std::optional<std::string> expected;
};

TEST(DesktopPictureSettingsTest, GsettingsOutputGivesTheStringItQuotes)
{
    const std::vector<TextCase> cases{
        {"'file:///usr/share/backgrounds/gnome/adwaita-l.webp'\n", "file:///usr/share/backgrounds/gnome/adwaita-l.webp"},
        {"''\n", ""},
        {"\"it's here\"", "it's here"},
        {"'it\\'s \\\\ here'", "it's \\ here"},
        {"  '/home/me/a.png'  \n", "/home/me/a.png"},
        {"'unterminated\n", std::nullopt},
        {"'a'b'", std::nullopt},
        {"'ends in \\'", std::nullopt},
        {"@ms nothing\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(DesktopPictureSettings::gsettingsString(input), expected) << input;
}

TEST(DesktopPictureSettingsTest, KdeAppletsFileGivesTheFirstScreensWallpaper)
{
    // Containment 1 stands first in the text but has lastScreen=1. Containment 7 has lastScreen=0
    // and must win, so taking the first Image line would wrongly give second.jpg.
    const std::string panelFirst = "[Containments][1]\nlastScreen=1\nplugin=org.kde.plasma.folder\n\n"
                                   "[Containments][1][Wallpaper][org.kde.image][General]\nImage=/pictures/second.jpg\n\n"
                                   "[Containments][7]\nlastScreen=0\n"
                                   "[Containments][7][Wallpaper][org.kde.image][General]\n"
                                   "# a comment\nSlidePaths=/usr/share/wallpapers/\nImage=file:///pictures/first.jpg\n";
    // A lone wallpaper group needs no lastScreen line. The third row adds CRLF line ends, blanks
    // around the equals sign and \s for a space.
    const std::vector<TextCase> cases{
        {panelFirst, "file:///pictures/first.jpg"},
        {"[Containments][3][Wallpaper][org.kde.image][General]\nImage=/pictures/only.png\n", "/pictures/only.png"},
        {"[Containments][3][Wallpaper][org.kde.image][General]\r\nImage = /pictures/with\\sspace.png\r\n",
         "/pictures/with space.png"},
        {"[Containments][3][Wallpaper][org.kde.image][General]\nImage=\n", std::nullopt},
        {"[Containments][3][General]\nImage=/pictures/not-a-wallpaper.png\n", std::nullopt},
        {"[Other][3][Wallpaper][org.kde.image][General]\nImage=/pictures/elsewhere.png\n", std::nullopt},
        {"Image=/pictures/no-group.png\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(DesktopPictureSettings::kdeImage(input), expected) << input;
}

TEST(DesktopPictureSettingsTest, OnlyALocalFileIsAPicture)
{
    // Percent escapes are decoded as UTF-8 bytes: %E5%A3%81 becomes 壁. A cut-off escape, one that
    // is not hexadecimal or an encoded NUL rejects the whole location.
    const std::vector<TextCase> cases{
        {"file:///usr/share/backgrounds/a.jpg", "/usr/share/backgrounds/a.jpg"},
        {"file:///home/me/My%20Pictures/%E5%A3%81%E7%BA%B8.png", "/home/me/My Pictures/壁纸.png"},
        {"file://localhost/home/me/a.png", "/home/me/a.png"},
        {"file:/home/me/a.png", "/home/me/a.png"},
        {"file:///home/me/a.png?size=2#top", "/home/me/a.png"},
        {"/home/me/plain path.png", "/home/me/plain path.png"},
        {"file://server/share/a.png", std::nullopt},
        {"https://example.com/a.jpg", std::nullopt},
        {"smb://server/a.jpg", std::nullopt},
        {"relative/a.png", std::nullopt},
        {"~/a.png", std::nullopt},
        {"file:///home/me/bad%2", std::nullopt},
        {"file:///home/me/bad%zz.png", std::nullopt},
        {"file:///home/me/nul%00.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [input, expected] : cases) {
        const auto path = DesktopPictureSettings::localFile(input);
        EXPECT_EQ(path ? std::optional<std::string>(path->string()) : std::nullopt, expected) << input;
    }
}

} // namespace
} // namespace tessra::test
