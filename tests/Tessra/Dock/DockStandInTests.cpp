#include "Platform/ToolRunner.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/TemporaryDirectory.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessra {
namespace {

namespace fs = std::filesystem;

const ToolRunner& tools()
{
    static const ToolRunner runner(ToolPaths(fs::path(TESSRA_BUILD_DIR) / "tools"));
    return runner;
}

fs::path writeImage(const fs::path& path, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200));
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    return path;
}

QImage readImage(const std::string& bytes)
{
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

/// The four-letter types of an icon file's entries, in order, with their bytes.
std::vector<std::pair<std::string, std::string>> icnsEntries(const std::string& file)
{
    // Reads four bytes, highest first: 00 00 01 00 gives 256. Past the end, at() throws rather
    // than reading outside the string.
    const auto number = [&](std::size_t offset) {
        std::uint32_t value = 0;
        for (std::size_t index = 0; index < 4; ++index)
            value = (value << 8) | static_cast<unsigned char>(file.at(offset + index));
        return value;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    // The size test comes first so that number(4) has bytes 4 to 7 to read. Those bytes hold the
    // length of the whole file, header included, so a cut or padded file yields no entries.
    if (file.size() < 8 || file.substr(0, 4) != "icns" || number(4) != file.size())
        return entries;
    for (std::size_t offset = 8; offset + 8 <= file.size();) {
        // An entry's length counts its own 8-byte header. With a length of 108 the data is the 100
        // bytes after the header, and the next entry starts 108 bytes on.
        const auto length = number(offset + 4);
        entries.emplace_back(file.substr(offset, 4), file.substr(offset + 8, length - 8));
        offset += length;
    }
    return entries;
}

void expectRefused(const std::string& tool, const std::vector<std::string>& arguments, const std::string& label)
{
    const auto result = tools().run(tool, arguments);
    EXPECT_EQ(result.status, 1) << label;
    // Needed beside the next check: for empty text find gives npos and size() - 1 wraps round to
    // the same value, so that check alone would pass.
    EXPECT_FALSE(result.standardError.empty()) << label;
    // The first newline has to be the last character, so a second line fails and so does a missing
    // final newline.
    EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1) << label << ": one line";
}

TEST(SipsStandIn, ScalesImagesAndMakesIconFiles)
{
    test::TemporaryDirectory folder;
    const auto source = writeImage(folder / "in.png", 100, 60);
    // The height comes before the width after -z, so 20 and 40 ask for an image 40 wide and 20
    // high, which does not keep the 100 by 60 shape.
    ASSERT_EQ(tools().run("/usr/bin/sips", {"-z", "20", "40", source.string(), "--out", (folder / "out.png").string()}).status, 0);
    const QImage scaled = readImage(test::readFile(folder / "out.png"));
    EXPECT_EQ(scaled.height(), 20);
    EXPECT_EQ(scaled.width(), 40);

    const auto converted = tools().run("/usr/bin/sips", {"-s", "format", "icns", source.string(), "--out", (folder / "in.icns").string()});
    ASSERT_EQ(converted.status, 0) << converted.standardError;
    const auto entries = icnsEntries(test::readFile(folder / "in.icns"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "ic07") << "the nearest icon size above 100 pixels is 128";
    EXPECT_EQ(readImage(entries[0].second).size(), QSize(128, 128));
}

TEST(SipsStandIn, RefusesEverythingElse)
{
    test::TemporaryDirectory folder;
    const std::string source = writeImage(folder / "in.png", 8, 8).string();
    const std::string out = (folder / "out.png").string();
    test::writeFile(folder / "text.png", "not an image");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-z", "0", "8", source, "--out", out},
        {"-z", "8", "x8", source, "--out", out},
        {"-z", "99999", "8", source, "--out", out},
        {"-z", "8", "8", source, "-o", out},
        {"-z", "8", "8", (folder / "text.png").string(), "--out", out},
        {"-z", "8", "8", (folder / "missing.png").string(), "--out", out},
        {"-s", "format", "png", source, "--out", out},
        {"-s", "format", "icns", source},
        {"--resampleHeightWidth", "8", "8", source, "--out", out},
    };
    for (const auto& arguments : cases) {
        std::string label;
        for (const auto& argument : arguments)
            label += argument + " ";
        expectRefused("/usr/bin/sips", arguments, label);
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST(IconutilStandIn, WritesTheSetsImagesInLayoutOrder)
{
    test::TemporaryDirectory folder;
    const fs::path set = folder / "Icon.iconset";
    // Written largest first, while the expected entries run 16, 32, 1024 pixels, so the order
    // cannot simply follow creation.
    writeImage(set / "icon_512x512@2x.png", 1024, 1024);
    writeImage(set / "icon_16x16.png", 16, 16);
    writeImage(set / "icon_16x16@2x.png", 32, 32);
    test::writeFile(set / "notes.txt", "ignored");
    const auto result = tools().run("/usr/bin/iconutil", {"-c", "icns", set.string(), "-o", (folder / "out.icns").string()});
    ASSERT_EQ(result.status, 0) << result.standardError;
    const auto entries = icnsEntries(test::readFile(folder / "out.icns"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "icp4");
    EXPECT_EQ(entries[1].first, "ic11");
    EXPECT_EQ(entries[2].first, "ic10");
    // Equal bytes show that the PNG is stored as it is, not decoded and encoded again.
    EXPECT_EQ(entries[2].second, test::readFile(set / "icon_512x512@2x.png"));
}

TEST(IconutilStandIn, RefusesWrongImagesAndArguments)
{
    test::TemporaryDirectory folder;
    const fs::path wrongSize = folder / "Wrong.iconset";
    // The name promises 32 pixels but the image has 16.
    writeImage(wrongSize / "icon_32x32.png", 16, 16);
    const fs::path notImage = folder / "Text.iconset";
    test::writeFile(notImage / "icon_16x16.png", "text");
    const fs::path empty = folder / "Empty.iconset";
    fs::create_directories(empty);
    const std::string out = (folder / "out.icns").string();
    const std::vector<std::vector<std::string>> cases = {
        {"-c", "icns", wrongSize.string(), "-o", out},
        {"-c", "icns", notImage.string(), "-o", out},
        {"-c", "icns", empty.string(), "-o", out},
        {"-c", "icns", (folder / "missing.iconset").string(), "-o", out},
        {"-c", "iconset", empty.string(), "-o", out},
        {"-c", "icns", empty.string()},
        {},
    };
    for (const auto& arguments : cases)
        expectRefused("/usr/bin/iconutil", arguments, arguments.empty() ? "no arguments" : arguments[2]);
    EXPECT_FALSE(fs::exists(out));
}

TEST(KillallStandIn, AcceptsOnlyTheDock)
{
    EXPECT_EQ(tools().run("/usr/bin/killall", {"Dock"}).status, 0);
    // The name has to match exactly, case included, and stand alone: an extra option or a second
    // name is refused even when Dock is among the arguments.
    const std::vector<std::vector<std::string>> cases = {{}, {"Finder"}, {"dock"}, {"-9", "Dock"}, {"Dock", "Finder"}};
    for (const auto& arguments : cases)
        expectRefused("/usr/bin/killall", arguments, arguments.empty() ? "no arguments" : arguments[0]);
}

TEST(OpenStandIn, OpensABundleNamedByItsPath)
{
    test::TemporaryDirectory folder;
    const fs::path bundle = folder / "Some App.app";
    const fs::path marker = folder / "started";
    test::writeInfoPlist(bundle, {{"CFBundleExecutable", "run"}});
    test::writeExecutable(bundle / "Contents/MacOS/run", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    const auto result = tools().run("/usr/bin/open", {bundle.string() + "/"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    // Polled, because the script may still be running when open returns. The marker proves that
    // the bundle's executable ran, not merely that open reported success.
    EXPECT_TRUE(test::eventually([&] { return fs::exists(marker); }));
    expectRefused("/usr/bin/open", {(folder / "notes.txt").string()}, "a file that is no bundle");
    expectRefused("/usr/bin/open", {(folder / "Missing.app").string()}, "a missing bundle");
}

} // namespace
} // namespace tessra
