/*
 * Draws icons from files, theme names and unusable inputs at one fixed size and compares their
 * pixels. The generic application icon is drawn first and serves as the reference for whatever
 * cannot be resolved.
 */
#include "InterfaceKit/TessraUICore/DesktopEntryIcon.h"

#include "tests/Support/OffscreenApplication.h"
#include "tests/Support/TemporaryDirectory.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] const auto* const offscreen = ::testing::AddGlobalTestEnvironment(new test::OffscreenApplication);

/// The icon drawn at 48 × 48.
QImage drawn(const QIcon& icon)
{
    // A common pixel format lets images from different sources be compared directly.
    return icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(DesktopEntryIcon, FilesAndThemeNamesDrawAndAnythingElseIsTheGenericIcon)
{
    const QImage generic = drawn(DesktopEntryIcon::genericApplicationIcon());
    ASSERT_FALSE(generic.isNull()) << "the theme has a generic application icon";

    test::TemporaryDirectory folder;
    const fs::path svg = folder / "red.svg";
    // The drawing fills its whole 16 × 16 area, so the centre of the 48 × 48 result must be pure
    // red.
    test::writeFile(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                         "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>");
    const QImage red = drawn(DesktopEntryIcon::icon(svg.string()));
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.pixelColor(24, 24), QColor(Qt::red)) << "an SVG file is drawn by Qt's SVG engine";

    const fs::path png = folder / "blue.png";
    // Larger than the drawn size, so this file is scaled down where the SVG is scaled up.
    QImage blue(64, 64, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(QString::fromStdString(png.string())));
    EXPECT_EQ(drawn(DesktopEntryIcon::icon(png.string())).pixelColor(24, 24), QColor(Qt::blue));

    const QImage themed = drawn(DesktopEntryIcon::icon("utilities-terminal"));
    EXPECT_FALSE(themed.isNull());
    EXPECT_NE(themed, generic) << "a theme name is looked up in the icon theme";

    // This file exists but cannot be parsed, so finding a file is not enough to avoid the
    // fallback.
    test::writeFile(folder / "broken.svg", "<svg");
    for (const std::string& nothing : {std::string(), (folder / "missing.png").string(), (folder / "broken.svg").string(),
                                       folder.path().string(), std::string("no-such-icon-anywhere")})
        EXPECT_EQ(drawn(DesktopEntryIcon::icon(nothing)), generic) << nothing;
}

} // namespace
} // namespace tessra
