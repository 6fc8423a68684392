/*
 * Checks the look and the measurements of the kit's surfaces, backdrop, scroll bars, symbols and
 * text labels, mostly by painting widgets into images and reading single pixels. SurfaceTest
 * builds on the fixture that resets the shared colour scheme around each test, and its holder owns
 * the widgets under test. Tests that compare schemes grab the light image first, switch the scheme
 * and then grab again, so the order of those steps matters. The symbol and text tests use no
 * fixture and ask the symbol table or a label directly. They all rely on the application object
 * that the global environment below provides.
 */
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraAuroraBackdrop.h"
#include "InterfaceKit/TessraUICore/TessraCallout.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraGlassCapsule.h"
#include "InterfaceKit/TessraUICore/TessraGlassHoverTile.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "InterfaceKit/TessraUICore/TessraStatusBar.h"
#include "InterfaceKit/TessraUICore/TessraStyle.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include "tests/InterfaceKit/KitTestSupport.h"

#include <QEnterEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace tessra {
namespace {

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of the pointer and deletes it; the variable exists only to make the
// call happen.
[[maybe_unused]] const auto* const offscreen = ::testing::AddGlobalTestEnvironment(new test::OffscreenApplication(&TessraStyle::install));

using test::brightness;
using test::grabImage;

class SurfaceTest : public test::KitTest {
protected:
    // Destroyed with the fixture, after TearDown, so the widgets still exist when the scheme is
    // set back to light.
    test::Holder holder;

    /// A solid grey backdrop holding `surface` at (10, 10); grabs both.
    QImage onGrey(QWidget* surface, QSize size)
    {
        // The backdrop belongs to the holder and takes over the surface below, so callers pass a
        // bare new widget and never delete it.
        auto* backdrop = holder.make<QWidget>();
        // grabImage renders without the window background flag, so the grey is painted only
        // because the backdrop fills itself.
        backdrop->setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(128, 128, 128));
        backdrop->setPalette(palette);
        surface->setParent(backdrop);
        surface->setGeometry(QRect(QPoint(10, 10), size));
        // Ten pixels of grey remain on each side, so panel pixel (x, y) is image pixel (x + 10, y
        // + 10). A 200 by 100 panel gives a 220 by 120 image and covers columns 10 to 209 and rows
        // 10 to 109.
        return grabImage(*backdrop, size + QSize(20, 20));
    }
};

// One surface with two sample points near its top-left corner. The test mirrors both points to the
// bottom-right corner, so they are given only once.
struct CornerCase {
    const char* name;
    // Makes a new widget without a parent on each call; the caller has to give it one.
    std::function<QWidget*()> make;
    QSize size;
    QPoint outside; // just outside the rounded corner
    QPoint inside;  // just inside it
};

TEST_F(SurfaceTest, SurfacesAreRoundedWithTheirRadius)
{
    // The points follow from the radius. For radius 12 the arc's centre is (12, 12): the middle of
    // pixel (2, 2) is 9.5 * 1.41 = 13.4 away and so outside, that of (5, 5) is 6.5 * 1.41 = 9.2
    // away and so inside. A capsule's radius is half its height, 15 for 30. The outside points
    // keep enough distance that antialiasing does not touch them, which is why alpha can be
    // compared with exactly 0.
    const CornerCase cases[] = {
        {"panel radius 12", [] { return new TessraGlassPanel(12, std::nullopt, false); }, {200, 80}, {2, 2}, {5, 5}},
        {"panel radius 20", [] { return new TessraGlassPanel(20, std::nullopt, false); }, {200, 80}, {4, 4}, {8, 8}},
        {"capsule 30 high", [] { return new TessraGlassCapsule(std::nullopt, false); }, {120, 30}, {3, 3}, {6, 6}},
        {"capsule 60 high", [] { return new TessraGlassCapsule(std::nullopt, false); }, {160, 60}, {7, 7}, {11, 11}},
        {"card radius 14", [] { return new TessraCard(16, 14, std::nullopt, false); }, {200, 80}, {3, 3}, {6, 6}},
        {"active hover tile radius 14", [] { return new TessraGlassHoverTile(14, std::nullopt, true); }, {100, 90}, {3, 3}, {6, 6}},
    };
    for (const CornerCase& corner : cases) {
        SCOPED_TRACE(corner.name);
        QWidget* surface = corner.make();
        // Gives the surface an owner and makes it a child, which the transparent grab depends on.
        surface->setParent(holder.parent.get());
        const QImage image = grabImage(*surface, corner.size);
        EXPECT_EQ(qAlpha(image.pixel(corner.outside)), 0);
        EXPECT_GT(qAlpha(image.pixel(corner.inside)), 0);
        // The same at the opposite corner: the shape is not just clipped at the top left.
        const QPoint far(corner.size.width() - 1, corner.size.height() - 1);
        // For a 200 by 80 surface the last pixel is (199, 79), so the outside point (2, 2) becomes
        // (197, 77).
        EXPECT_EQ(qAlpha(image.pixel(far - corner.outside)), 0);
        EXPECT_GT(qAlpha(image.pixel(far - corner.inside)), 0);
    }
}

TEST_F(SurfaceTest, CardsAndCalloutsPadTheirContentOnEverySide)
{
    struct PaddingCase {
        const char* name;
        std::function<TessraGlassPanel*()> make;
        int padding;
    };
    // A card takes its padding first and its radius second, while a panel's first number is its
    // radius.
    const PaddingCase cases[] = {
        {"card 16", [] { return new TessraCard(16, 14, std::nullopt, false); }, 16},
        {"card 8", [] { return new TessraCard(8, 10, std::nullopt, true); }, 8},
        {"callout 12", [] { return new TessraCallout(QColor(Qt::blue), 12, 12); }, 12},
    };
    for (const PaddingCase& padding : cases) {
        SCOPED_TRACE(padding.name);
        TessraGlassPanel* surface = padding.make();
        surface->setParent(holder.parent.get());
        auto* content = new QWidget;
        content->setAutoFillBackground(true);
        QPalette red;
        red.setColor(QPalette::Window, Qt::red);
        content->setPalette(red);
        // The content joins the surface's layout, which stretches it over the area left by the
        // padding, so the edges of the red area show the padding.
        surface->body()->addWidget(content);
        const QImage image = grabImage(*surface, {200, 100});
        const int p = padding.padding;
        // qRgb has alpha 255, so a pixel counts only if it is fully opaque, pure red; one blended
        // with the glass does not.
        const auto isRed = [&](int x, int y) { return image.pixel(x, y) == qRgb(255, 0, 0); };
        // Tests the last pixel of padding and the first of content on each side. With padding 16
        // in a width of 200, columns 16 to 183 are red, and 15 and 184 are not. Each probe lies
        // halfway along its side, away from the rounded corners.
        EXPECT_FALSE(isRed(p - 1, 50));
        EXPECT_TRUE(isRed(p, 50));
        EXPECT_TRUE(isRed(199 - p, 50));
        EXPECT_FALSE(isRed(200 - p, 50));
        EXPECT_FALSE(isRed(100, p - 1));
        EXPECT_TRUE(isRed(100, p));
        EXPECT_TRUE(isRed(100, 99 - p));
        EXPECT_FALSE(isRed(100, 100 - p));
    }
}

TEST_F(SurfaceTest, LightGlassHasABrightHighlightAndADarkEdgeAndDarkGlassTheReverse)
{
    const QSize size(200, 100);
    // Painted at once, before the scheme changes. Moving the switch below above this line would
    // make both images dark.
    const QImage light = onGrey(new TessraGlassPanel(12, std::nullopt, false), size);
    TessraAppearance::shared().setScheme(TessraColorScheme::dark);
    const QImage dark = onGrey(new TessraGlassPanel(12, std::nullopt, false), size);

    // Inside the panel (offset 10): the top edge line at y 10, the highlight's top just below, the bottom near y 108.
    const auto top = [](const QImage& image) { return brightness(image.pixel(110, 12)); };
    // Row 107 is two above the panel's last row, 109, just as row 12 is two below its first, so
    // both samples miss the edge line.
    const auto bottom = [](const QImage& image) { return brightness(image.pixel(110, 107)); };
    const auto edge = [](const QImage& image) { return brightness(image.pixel(110, 10)); };

    // White at 36 % fading to 1 % against white at 7 % fading to 1 %.
    EXPECT_GT(top(light) - bottom(light), 15);
    // The dark highlight is faint: alone on grey 128, white at 7 % gives about 137 and at 1 %
    // about 129, a fall of 8. White at 36 % gives about 174, a fall of some 44. So the dark fall
    // only has to be not negative, while the light one has to exceed it clearly.
    EXPECT_GE(top(dark) - bottom(dark), 0);
    EXPECT_GT(top(light) - bottom(light), top(dark) - bottom(dark) + 8);
    EXPECT_LT(edge(light), top(light)) << "black edge line";
    EXPECT_GT(edge(dark), top(dark)) << "white edge line";
    EXPECT_NE(light.pixel(110, 50), dark.pixel(110, 50));
}

TEST_F(SurfaceTest, OnlyATintedSurfaceShowsATintWashStrongerInTheDark)
{
    const QSize size(120, 60);
    // How far blue stands out from the mean of red and green. Any neutral grey gives 0, whatever
    // its brightness, and (120, 120, 140) gives 20, so white highlights and grey glass do not
    // count as tint.
    const auto blueShare = [](const QImage& image) {
        const QRgb pixel = image.pixel(70, 60);
        return qBlue(pixel) - (qRed(pixel) + qGreen(pixel)) / 2;
    };
    const int untinted = blueShare(onGrey(new TessraGlassPanel(12, std::nullopt, false), size));
    const int lightTint = blueShare(onGrey(new TessraGlassPanel(12, QColor(0, 0, 255), false), size));
    // Both light samples are already plain numbers here, so the switch affects only the third
    // panel.
    TessraAppearance::shared().setScheme(TessraColorScheme::dark);
    const int darkTint = blueShare(onGrey(new TessraGlassPanel(12, QColor(0, 0, 255), false), size));

    // Two steps of slack allow for rounding when the layers are blended.
    EXPECT_LE(std::abs(untinted), 2);
    EXPECT_GT(lightTint, 10);
    EXPECT_GT(darkTint, lightTint);
}

TEST_F(SurfaceTest, OnlyAnInteractiveSurfaceWashesUnderThePointer)
{
    // Each round makes its own panel and backdrop, so no hover state carries over from the
    // interactive round.
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "interactive" : "not interactive");
        auto* panel = new TessraGlassPanel(12, std::nullopt, interactive);
        const QImage before = onGrey(panel, {120, 60});
        // The event is made by hand and sent straight to the panel, so the test does not depend on
        // where a real pointer is.
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QApplication::sendEvent(panel, &enter);
        // qWait keeps the event loop running, which lets the fade advance; a plain sleep would
        // block it.
        QTest::qWait(500); // well past the 0.15 s fade
        // Grabs the backdrop at the same 140 by 80 as onGrey did for a 120 by 60 panel, so pixel
        // (70, 50) is the same spot in each image.
        const QImage during = grabImage(*panel->parentWidget(), {140, 80});
        // In the light scheme, which the fixture sets, the wash darkens the glass. Without
        // interaction the pixel must stay exactly the same.
        if (interactive)
            EXPECT_LT(brightness(during.pixel(70, 50)), brightness(before.pixel(70, 50)));
        else
            EXPECT_EQ(during.pixel(70, 50), before.pixel(70, 50));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(panel, &leave);
        QTest::qWait(500);
        // Exact equality: the wash has to fade out completely, not just become weak.
        EXPECT_EQ(grabImage(*panel->parentWidget(), {140, 80}).pixel(70, 50), before.pixel(70, 50));
    }
}

TEST_F(SurfaceTest, AHoverTileDrawsNothingUntilActiveAndThenNoEdgeLine)
{
    auto* tile = holder.make<TessraGlassHoverTile>(14, std::nullopt, false);
    const QImage inactive = grabImage(*tile, {100, 90});
    // Both the middle and the outermost row are checked, so neither a faint fill nor an edge line
    // may show while the tile is inactive.
    EXPECT_EQ(qAlpha(inactive.pixel(50, 45)), 0);
    EXPECT_EQ(qAlpha(inactive.pixel(50, 0)), 0);

    tile->setActive(true);
    const QImage active = grabImage(*tile, {100, 90});
    EXPECT_GT(qAlpha(active.pixel(50, 45)), 0);
    // Without an edge line the outermost row is the glass itself, as light as the row below.
    EXPECT_LE(std::abs(brightness(active.pixel(50, 0)) - brightness(active.pixel(50, 1))), 3);
    // The image stores colour apart from alpha, so a line that differed only in its opacity would
    // pass the brightness check above. The slack of 3 leaves room for a gradient between the rows.
    EXPECT_LE(std::abs(qAlpha(active.pixel(50, 0)) - qAlpha(active.pixel(50, 1))), 3);
}

TEST_F(SurfaceTest, TheStatusBarKeepsItsTextOnOneLineInsideItsPadding)
{
    auto* bar = holder.make<TessraStatusBar>();
    bar->setText(QStringLiteral("A long status line that does not fit into the bar at all, so it ends in an ellipsis"));
    // Called for its side effect: it resizes the bar to 300 and activates the layout, so the
    // geometry below is final. The image itself is not needed.
    grabImage(*bar, {300, bar->sizeHint().height()});
    const auto* text = bar->findChild<TessraText*>(QStringLiteral("statusText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->geometry().left(), 22);
    EXPECT_EQ(text->geometry().top(), 9);
    EXPECT_EQ(bar->height(), 9 + text->height() + 9);
    // text() is what the label shows after shortening, so the ellipsis appears there.
    EXPECT_TRUE(text->text().endsWith(QChar(0x2026)));
    EXPECT_FALSE(text->text().contains(QLatin1Char('\n')));
    bar->setText({});
    // isHidden is true only for a widget hidden by itself. The bar is never shown here, so
    // isVisible would be false in any case and prove nothing.
    EXPECT_TRUE(text->isHidden()) << "an empty text leaves the bar to its other content";
}

TEST_F(SurfaceTest, TheBackdropGlowsReachTheirShareOfTheLongerSide)
{
    // The radii are shares of the longer side, here 1000: 0.72 gives 720 and 0.62 gives 620. The
    // height of 600 has no part in them.
    const auto [accent, teal] = TessraAuroraBackdrop::glowRadii({1000, 600});
    EXPECT_DOUBLE_EQ(accent, 720);
    EXPECT_DOUBLE_EQ(teal, 620);

    auto* backdrop = holder.make<TessraAuroraBackdrop>();
    const QImage light = grabImage(*backdrop, {1000, 600});
    const QRgb window = TessraColors::windowBackground(TessraColorScheme::light).rgb();
    EXPECT_NE(light.pixel(0, 0), window) << "the accent glow starts at the top-leading corner";
    EXPECT_NE(light.pixel(999, 599), window) << "the teal glow starts at the bottom-trailing corner";
    // The distance to the far corner is the root of 200² + 600², about 632, only 12 more than the
    // teal radius. Another size or radius needs a new sample point.
    EXPECT_EQ(light.pixel(800, 0), window) << "beyond both glows: 800 from the first, 632 from the second";

    TessraAppearance::shared().setScheme(TessraColorScheme::dark);
    const QImage dark = grabImage(*backdrop, {1000, 600});
    EXPECT_EQ(dark.pixel(800, 0), TessraColors::windowBackground(TessraColorScheme::dark).rgb());
}

TEST_F(SurfaceTest, ChangingTheSchemeRepaintsAndEqualValuesChangeNothing)
{
    // The fixture has already set the light scheme before the spy exists, so the next call sets an
    // equal value and must not emit.
    QSignalSpy changes(&TessraAppearance::shared(), &TessraAppearance::schemeChanged);
    TessraAppearance::shared().setScheme(TessraColorScheme::light);
    EXPECT_EQ(changes.count(), 0);
    auto* panel = holder.make<TessraGlassPanel>(12, std::nullopt, false);
    const QImage before = grabImage(*panel, {100, 50});
    TessraAppearance::shared().setScheme(TessraColorScheme::dark);
    EXPECT_EQ(changes.count(), 1);
    // The same panel is grabbed again, so it must not keep the colours it had when it was made.
    EXPECT_NE(grabImage(*panel, {100, 50}).pixel(50, 25), before.pixel(50, 25));
}

TEST_F(SurfaceTest, ScrollBarsAreAThinThumbOnAClearTrackWithoutArrowsInBothSchemes)
{
    // The checks below use this style's own constants, so they mean nothing under another style
    // and the test stops here.
    ASSERT_NE(qobject_cast<TessraStyle*>(QApplication::style()), nullptr);
    auto* bar = holder.make<QScrollBar>(Qt::Vertical);
    bar->setRange(0, 300);
    bar->setPageStep(100);
    bar->setValue(0);
    EXPECT_EQ(bar->sizeHint().width(), TessraStyle::kScrollBarExtent);

    // The option is filled in by hand because the bar has not been resized yet; the rectangles
    // then depend only on these values and a track 200 long.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.rect = QRect(0, 0, TessraStyle::kScrollBarExtent, 200);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 300;
    option.pageStep = 100;
    option.sliderPosition = 0;
    const QStyle& style = *QApplication::style();
    for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
                                           QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast})
        EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
    // A quarter of the content in view: a thumb a quarter of the track long, at its top.
    EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar),
              QRect(0, 0, TessraStyle::kScrollBarExtent, 50));

    // Grabbed on transparent: the track stays clear, the thumb takes the scheme's text colour.
    const auto grab = [bar] { return grabImage(*bar, {TessraStyle::kScrollBarExtent, 200}); };
    // Row 25 is the middle of the thumb's rows 0 to 49, and row 150 lies well beyond them. Both
    // use the bar's middle column.
    const QPoint thumb(TessraStyle::kScrollBarExtent / 2, 25);
    const QPoint track(TessraStyle::kScrollBarExtent / 2, 150);
    const QImage light = grab();
    EXPECT_EQ(qAlpha(light.pixel(track)), 0);
    EXPECT_GT(qAlpha(light.pixel(thumb)), 0);
    // The grab's colours are not multiplied by alpha, so the grey value is the thumb's own colour
    // even if it is translucent: dark here, light in the dark scheme.
    EXPECT_LT(qGray(light.pixel(thumb)), 100);
    TessraAppearance::shared().setScheme(TessraColorScheme::dark);
    const QImage dark = grab();
    EXPECT_EQ(qAlpha(dark.pixel(track)), 0);
    EXPECT_GT(qGray(dark.pixel(thumb)), 150);
    // The thumb is inset from the bar's sides and rounded.
    EXPECT_EQ(qAlpha(dark.pixel(0, 25)), 0);
    // The first pixel of the thumb's bounding box lies in its rounded corner, so it may have less
    // than a quarter of the middle's opacity.
    EXPECT_LT(qAlpha(dark.pixel(TessraStyle::kThumbInset, TessraStyle::kThumbInset)), qAlpha(dark.pixel(thumb)) / 4);
}

TEST_F(SurfaceTest, TheSchemeFollowsTheLightnessOfTheWindowColour)
{
    // The greys 128 and 127 mark the border: 128 is still light, 127 already dark. The last case
    // shows that a saturated blue counts by its lightness too.
    const std::pair<QColor, TessraColorScheme> cases[] = {
        {QColor(Qt::white), TessraColorScheme::light},
        {QColor(236, 236, 236), TessraColorScheme::light},
        {QColor(128, 128, 128), TessraColorScheme::light},
        {QColor(127, 127, 127), TessraColorScheme::dark},
        {QColor(30, 30, 30), TessraColorScheme::dark},
        {QColor(20, 40, 120), TessraColorScheme::dark},
    };
    for (const auto& [window, expected] : cases) {
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        EXPECT_EQ(TessraAppearance::schemeOf(palette), expected) << window.name().toStdString();
    }
}

TEST_F(SurfaceTest, AProgramFollowsThePaletteWhenItChanges)
{
    // The palette belongs to the whole program and the fixture resets only the scheme, so it is
    // kept here and put back at the end.
    const QPalette original = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 32));
    QApplication::setPalette(dark);
    // The dark palette is already set, so this call has to apply the current palette at once. The
    // light one set later must be noticed without another call.
    TessraAppearance::shared().followApplicationPalette();
    EXPECT_EQ(TessraAppearance::shared().scheme(), TessraColorScheme::dark);
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QApplication::setPalette(light);
    EXPECT_EQ(TessraAppearance::shared().scheme(), TessraColorScheme::light);
    QApplication::setPalette(original);
}

TEST(SymbolTest, EverySymbolOfTheTableIsFoundOffscreenAndDrawnInTheAskedColour)
{
    for (const QString& name : TessraSymbols::systemNames()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(TessraSymbols::icon(name).isNull());
        const QImage image = TessraSymbols::pixmap(name, 24, QColor(200, 30, 40), 1).toImage();
        // Stops the test on a wrong size, since the loops below read all 24 by 24 pixels without
        // checking bounds.
        ASSERT_EQ(image.size(), QSize(24, 24));
        int opaque = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Skips pixels that are only partly covered at the symbol's edges, where rounding
                // during blending can shift the colour slightly.
                if (pixel.alpha() < 250)
                    continue;
                ++opaque;
                EXPECT_EQ(pixel.rgb(), qRgb(200, 30, 40));
            }
        }
        // A blank image would pass the loop without one comparison, so some solid pixels are
        // required.
        EXPECT_GT(opaque, 10);
    }
    // An unknown name gives a null icon and a null pixmap, not a placeholder.
    EXPECT_TRUE(TessraSymbols::icon(QStringLiteral("no.such.symbol")).isNull());
    EXPECT_TRUE(TessraSymbols::pixmap(QStringLiteral("no.such.symbol"), 24, Qt::red, 1).isNull());
}

TEST(SymbolTest, EverySymbolTheApplicationManagerNamesIsInTheTable)
{
    const QStringList table = TessraSymbols::systemNames();
    // The names are written out by hand, so a name newly used by those pages has to be added here
    // to be covered.
    for (const char* name : {"gearshape.2", "arrow.up.arrow.down", "arrow.clockwise", "app.dashed", "play.circle",
                             "magnifyingglass", "info.circle", "trash", "xmark.circle.fill", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(table.contains(QString::fromLatin1(name)));
        // Being listed is not enough: the symbol also has to draw, here at 16 rather than 24
        // pixels.
        EXPECT_FALSE(TessraSymbols::pixmap(QString::fromLatin1(name), 16, Qt::black, 1).isNull());
    }
}

TEST(SymbolTest, EverySymbolTheStorageCleanerAndSystemPagesNameIsInTheTable)
{
    const QStringList table = TessraSymbols::systemNames();
    // The battery comes in five levels, 0 to 100 in steps of 25, each with and without the bolt.
    for (const char* name : {"eraser", "doc", "doc.text.magnifyingglass", "laptopcomputer", "memorychip", "display",
                             "network", "gearshape.2", "internaldrive", "desktopcomputer", "clock",
                             "battery.0percent", "battery.25percent", "battery.50percent", "battery.75percent",
                             "battery.100percent", "battery.0percent.bolt", "battery.25percent.bolt",
                             "battery.50percent.bolt", "battery.75percent.bolt", "battery.100percent.bolt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(table.contains(QString::fromLatin1(name)));
        EXPECT_FALSE(TessraSymbols::pixmap(QString::fromLatin1(name), 16, Qt::black, 1).isNull());
    }
}

TEST(SymbolTest, EverySymbolTheLauncherSettingsAndSecurityFixPagesNameIsInTheTable)
{
    const QStringList table = TessraSymbols::systemNames();
    // Some names also occur in the tests above; they are repeated so that each list is complete by
    // itself.
    for (const char* name : {"chevron.up.chevron.down", "square.stack.3d.up", "square.grid.2x2", "checkmark.shield",
                             "arrow.down.app", "lock.shield", "checkmark.circle.fill", "xmark.circle",
                             "wrench.and.screwdriver", "xmark.circle.fill", "checkmark", "arrow.clockwise"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(table.contains(QString::fromLatin1(name)));
        EXPECT_FALSE(TessraSymbols::pixmap(QString::fromLatin1(name), 16, Qt::black, 1).isNull());
    }
}

TEST(TextTest, LongUnbrokenPathsWrapInsteadOfWideningTheirContainer)
{
    const QString path = QStringLiteral("/home/user/.local/share/Tessra/PluginCache/repositories/a-very-long-repository-identifier.json");
    TessraText text(path);
    text.setFixedWidth(160);
    EXPECT_GT(text.heightForWidth(160), 2 * text.fontMetrics().height());
    EXPECT_EQ(text.fullText(), path);
    // The shown text contains zero-width spaces (U+200B) as break points. Without them it must
    // equal the path, which also proves that nothing was cut off.
    EXPECT_EQ(QString(text.text()).remove(QChar(0x200B)), path);

    // A run without any separator still gets break points.
    const QString run(60, QLatin1Char('x'));
    EXPECT_GT(TessraText::withBreakPoints(run).size(), run.size());
    // Short words and Chinese text are left alone.
    for (const QString& plain : {QStringLiteral("plain words"), QStringLiteral("插件运行异常")})
        EXPECT_EQ(TessraText::withBreakPoints(plain), plain);
}

TEST(TextTest, AWrappedHeightFollowsEveryChangeOfTextFontAndMarginsAfterItWasMeasured)
{
    TessraText text(QStringLiteral("short"));
    text.setWordWrap(true);
    // Measured before any change, so that a height remembered from this call would show up as a
    // wrong answer below.
    const int oneLine = text.heightForWidth(200);
    EXPECT_EQ(text.heightForWidth(200), oneLine) << "asked again, the same answer";

    // Each of the 40 letters becomes "word ", which gives 40 words with places to wrap.
    text.setText(QString(40, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("word ")));
    const int wrapped = text.heightForWidth(200);
    EXPECT_GT(wrapped, oneLine) << "a longer text takes more lines";
    EXPECT_GT(text.heightForWidth(100), wrapped) << "a narrower width takes more lines";

    text.setContentsMargins(0, 10, 0, 10);
    // 10 above and 10 below add exactly 20. The side margins stay 0, so the lines wrap as before.
    EXPECT_EQ(text.heightForWidth(200), wrapped + 20) << "the margins count";

    QFont larger = text.font();
    // pixelSize is -1 for a font set in points, so a fixed size of 26 is used then instead of
    // doubling.
    larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() * 2 : 26);
    text.setTextFont(larger);
    EXPECT_GT(text.heightForWidth(200), wrapped + 20) << "a larger font takes more room";
}

TEST(TextTest, EveryLineOfAMultiLineTextIsMeasuredAndKeptWithinItsLimit)
{
    // Mixes both kinds of line ending. "\r\n" has to count as one break: counted as two, it would
    // add a fourth line and fail the upper limit below.
    const QString lines = QStringLiteral("first line\nsecond line\r\nthird line");
    TessraText text(lines);
    text.setFixedWidth(400);
    const int lineHeight = text.fontMetrics().height();
    EXPECT_GE(text.heightForWidth(400), 3 * lineHeight);
    EXPECT_LT(text.heightForWidth(400), 4 * lineHeight);
    EXPECT_EQ(text.fullText(), lines);

    // Held to two lines, the second ends with the ellipsis and the third is gone.
    text.setMaximumLines(2);
    // There is room for three lines, so the cut to two comes from the line limit and not from the
    // height.
    text.resize(400, 3 * lineHeight);
    const QString shown = text.text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("first line"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("third"))) << shown.toStdString();
}

TEST(TextTest, ATextInsideAButtonIsDrawnInItsTone)
{
    QPushButton button;
    auto* text = new TessraText(QStringLiteral("Files"), &button);
    text->setTone(TessraTextTone::secondary);
    // Inside a button a child would otherwise take the button's text role, and a colour set for
    // WindowText would have no effect. Hence both the role and its colour are checked.
    EXPECT_EQ(text->foregroundRole(), QPalette::WindowText);
    EXPECT_EQ(text->palette().color(text->foregroundRole()), TessraColors::secondaryText(TessraAppearance::shared().scheme()));
}

TEST(TextTest, MarkupIsShownAsGiven)
{
    TessraText text(QStringLiteral("<b>x</b>"));
    // With Qt's automatic detection this string would count as rich text and appear as a bold x
    // without its tags.
    EXPECT_EQ(text.textFormat(), Qt::PlainText);
    EXPECT_EQ(text.fullText(), QStringLiteral("<b>x</b>"));
}

} // namespace
} // namespace tessra
