/*
 * Builds the gallery's pages under different language and colour scheme settings, saves them as
 * images and checks that the files can be read back. It also checks how a demo text is chosen from
 * the LANGUAGE variable. Both settings are process-wide and must be in place before a page is
 * made.
 */
#include "InterfaceKit/gallery/TessraGallery.h"

#include "tests/InterfaceKit/KitTestSupport.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace tessra {
namespace {

[[maybe_unused]] const auto* const offscreen = ::testing::AddGlobalTestEnvironment(new test::OffscreenApplication(&TessraStyle::install));

class GalleryTest : public test::KitTest {};

// Grabs every gallery page in both languages and both schemes to
// build/screenshots/gallery-<page>[-dark]-<language>.png, for a person to look at.
TEST_F(GalleryTest, EveryPageIsGrabbedInBothLanguagesAndSchemes)
{
    for (const char* language : {"zh_CN", "en"}) {
        // Lives for one pass of the language loop, so the variable covers the pages made inside
        // it.
        test::ScopedEnvironmentVariable languageVariable("LANGUAGE", std::string(language));
        for (const TessraColorScheme scheme : {TessraColorScheme::light, TessraColorScheme::dark}) {
            TessraAppearance::shared().setScheme(scheme);
            for (const QString& name : TessraGallery::pageNames()) {
                SCOPED_TRACE(name.toStdString() + " " + language);
                std::unique_ptr<QWidget> page = TessraGallery::makePage(name);
                // Must stop the test, because the page is dereferenced next.
                ASSERT_NE(page, nullptr);
                page->adjustSize();
                page->show();
                QTest::qWait(450); // let toasts finish sliding in
                const std::string file = "gallery-" + name.toStdString() +
                                         (scheme == TessraColorScheme::dark ? "-dark" : "");
                const QString path = test::saveScreenshot(*page, file);
                // Reading the file back proves that it was written and can be decoded.
                const QImage image(path);
                ASSERT_FALSE(image.isNull());
                EXPECT_GE(image.width(), 700);
            }
        }
    }
    EXPECT_EQ(TessraGallery::makePage(QStringLiteral("no such page")), nullptr);
}

TEST_F(GalleryTest, DemoTextsFollowThePreferredLanguage)
{
    {
        // The inner block ends this override before the next one begins, so the two never overlap.
        test::ScopedEnvironmentVariable english("LANGUAGE", std::string("en"));
        EXPECT_EQ(TessraGallery::text("中文", "English"), QStringLiteral("English"));
    }
    test::ScopedEnvironmentVariable chinese("LANGUAGE", std::string("zh_CN"));
    EXPECT_EQ(TessraGallery::text("中文", "English"), QStringLiteral("中文"));
}

} // namespace
} // namespace tessra
