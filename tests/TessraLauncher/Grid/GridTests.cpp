/*
 * Exercises the launcher's grid as a user would, with pointer and key events sent through the X
 * server, and checks paging, hover, search, filter chips, launching, icons and drawn names. Tests
 * put items straight into the model, show the window, act on screen coordinates taken from the
 * strip's tile rectangles, and wait for the outcome in the event loop. Positions are only
 * meaningful once the strip has stopped moving, so gestures wait for that first. Launches are
 * proven by a marker file that the started program creates. The paging arithmetic and the icon
 * cache are also tested directly, without input.
 */
#include "tests/TessraLauncher/Grid/LauncherWindowTest.h"

#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Grid/LauncherFilterBar.h"
#include "TessraLauncher/Grid/LauncherIconCache.h"
#include "TessraLauncher/Grid/LauncherPageStrip.h"
#include "TessraLauncher/Grid/LauncherSearchField.h"
#include "TessraLauncher/Model/LauncherItems.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "TessraLauncher/View/LauncherView.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "tests/Support/BundleFixture.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Tessra/PageTestSupport/IconBytes.h"

#include <QLineEdit>
#include <QCursor>
#include <QMessageBox>

#include <filesystem>
#include <span>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// The launcher window on a private X server; items come from bundles the test writes.
class LauncherGridTest : public LauncherWindowTest {
protected:
    /// A bundle in the test's folder whose program touches `marker` when started.
    DiscoveredApplication bundle(const std::string& name, const fs::path& marker = {}, bool playCover = false)
    {
        const fs::path path = folders.folder / (playCover ? "PlayCover" : "Apps") / (name + ".app");
        // The counter gives each bundle of a test a different identifier, even when two share a
        // name.
        const std::string identifier = uniqueBundleIdentifier("cn.tessra.test." + std::to_string(++m_count));
        writeInfoPlist(path, {{"CFBundleExecutable", "run"}, {"CFBundleIdentifier", identifier}, {"CFBundleName", name}});
        // Without a marker no program is written although Info.plist names one, so launching such
        // a bundle fails. The test of failed launches relies on this.
        if (!marker.empty())
            writeExecutable(path / "Contents/MacOS/run", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
        return {name, identifier, identifier, path, false, playCover, {}};
    }
    /// `count` bundles named "App 0"…, none of which starts anything.
    std::vector<DiscoveredApplication> bundles(int count)
    {
        // Only the records are made; nothing is written to disk. A test that needs icons writes
        // Info.plist and the image to each path itself. Names and identifiers depend on the index
        // alone, so repeated calls give equal items.
        std::vector<DiscoveredApplication> applications;
        for (int index = 0; index < count; ++index) {
            const std::string name = "App " + std::to_string(index);
            applications.push_back({name, "com.example.app" + std::to_string(index), "com.example.app" + std::to_string(index),
                                    folders.folder / "Apps" / (name + ".app"), false, false, {}});
        }
        return applications;
    }

    /// Whether the strip has come to rest on the current page.
    bool settled()
    {
        // At rest the strip is shifted left by whole pages: page 2 at a width of 1000 means an
        // offset of -2000, and the sum is 0. While it is dragged or sliding the sum differs from
        // 0.
        return handleEventsUntil([this] { return std::abs(strip().offset() + view().currentPage() * strip().width()) < 1e-6; });
    }
    bool hidden()
    {
        return handleEventsUntil([this] { return !controller.window()->isVisible(); });
    }
    /// The strip's point `point` on the screen.
    QPoint global(QPointF point) { return strip().mapToGlobal(point.toPoint()); }
    /// Presses between the second and the third tile, moves by `dx` and, unless `release` is
    /// false, lets go.
    void dragBetweenTiles(int dx, bool release = true)
    {
        // A strip still sliding would move the tiles between reading the rectangle and pressing
        // the button.
        ASSERT_TRUE(settled());
        const QRectF second = strip().tileRect(1);
        const QPoint start = global({second.right() + 20, second.center().y()});
        moveTo(start);
        pointer("mousedown 1");
        moveTo(start + QPoint(dx, 0));
        // With `release` false the button stays down, and the caller has to send the mouseup
        // itself.
        if (release)
            pointer("mouseup 1");
    }

private:
    int m_count = 0;
};

// The marker is awaited only after the window is gone, so both halves of a launch are seen
// separately.
TEST_F(LauncherGridTest, ATileClickLaunchesItsApplicationAfterHidingTheLauncher)
{
    const fs::path marker = folders.folder / "ran";
    model().apply({{bundle("Probe", marker)}, {}, {}});
    showLauncher();
    clickAt(global(strip().tileRect(0).center()));
    EXPECT_TRUE(hidden()) << "the launcher goes first";
    EXPECT_TRUE(handleEventsUntil([&] { return fs::exists(marker); }));
}

TEST_F(LauncherGridTest, DraggingTurnsPagesOnlyBeyondTheThresholdAndDampsAtTheEnds)
{
    model().apply({bundles(40), {}, {}});
    showLauncher();
    // The later steps count on a first, a middle and a last page, which 40 items provide.
    ASSERT_EQ(view().pageCount(), 3);
    // Mirrors the strip's rule: 12 % of the width, but at least 60. A width of 1000 gives 120; a
    // width of 400 would give 48 and so uses 60.
    const double threshold = std::max(0.12 * strip().width(), 60.0);

    // The button is held because the translation has to be read during the drag; 100 points to the
    // right on page 0 are damped to 35.
    dragBetweenTiles(100, false);
    EXPECT_TRUE(strip().isPageDragging());
    EXPECT_DOUBLE_EQ(strip().dragTranslation(), 35) << "35 % beyond the first page";
    pointer("mouseup 1");
    EXPECT_EQ(view().currentPage(), 0);
    EXPECT_TRUE(controller.isShown()) << "the release ending a drag closes nothing";

    // The pointer moves by whole points, so the limit is rounded down: a threshold of 153.6 is
    // tried with 153, which stays, and then with 154, which turns.
    dragBetweenTiles(-static_cast<int>(std::floor(threshold)));
    EXPECT_EQ(view().currentPage(), 0) << "at the threshold the page stays";
    dragBetweenTiles(-static_cast<int>(std::floor(threshold)) - 1);
    EXPECT_EQ(view().currentPage(), 1) << "one point beyond it turns";
    // The drag state outlasts the release, so it has to end before the arrow keys are tried.
    EXPECT_TRUE(handleEventsUntil([&] { return !strip().isPageDragging(); }));

    typeKeys("Right");
    EXPECT_TRUE(handleEventsUntil([&] { return view().currentPage() == 2; }));
    typeKeys("Right");
    QApplication::processEvents();
    EXPECT_EQ(view().currentPage(), 2) << "the last page stays";
    EXPECT_TRUE(settled()) << "the strip slides to the page";
}

// Presses start on the view's empty lower left area instead of between tiles. A press and release
// in place closes the launcher there, while the same buttons with a movement between them page.
TEST_F(LauncherGridTest, TheBackgroundPagesByDragAndClosesOnAClick)
{
    model().apply({bundles(40), {}, {}});
    showLauncher();
    const QPoint corner = view().mapToGlobal(QPoint(30, view().height() - 12));
    moveTo(corner);
    pointer("mousedown 1");
    // Far beyond the threshold, but there is no page before the first, so the size of the movement
    // does not matter.
    moveTo(corner + QPoint(600, 0));
    pointer("mouseup 1");
    EXPECT_EQ(view().currentPage(), 0) << "a drag to the right on the first page stays";
    EXPECT_TRUE(controller.isShown()) << "the release that ends a drag closes nothing";
    ASSERT_TRUE(settled());
    // Starts 600 points to the right and ends at the corner, which makes it a drag to the left and
    // turns to page 1.
    moveTo(corner + QPoint(600, 0));
    pointer("mousedown 1");
    moveTo(corner);
    pointer("mouseup 1");
    EXPECT_EQ(view().currentPage(), 1);
    EXPECT_TRUE(controller.isShown());
    // The click must not arrive while the previous drag is still finishing.
    ASSERT_TRUE(handleEventsUntil([&] { return !strip().isPageDragging(); }));
    clickAt(corner);
    EXPECT_TRUE(hidden());
}

// Calls the two static functions with fixed widths, so the limits are checked exactly and
// independently of the window's size.
TEST_F(LauncherGridTest, DragRulesFollowTheWidthAndThePage)
{
    struct Case {
        double translation;
        int page;
        int pages;
        double width;
        int target;
    };
    // At a width of 400 the minimum of 60 decides: -60 stays and -61 turns. At 1000 it is 12 %:
    // -120 stays and -121 turns. A negative translation leads to the next page and a positive one
    // to the previous, and the target stays within the pages: -500 on the last of three remains at
    // 2.
    const Case cases[] = {{-60, 0, 3, 400, 0}, {-61, 0, 3, 400, 1}, {61, 1, 3, 400, 0}, {-120, 1, 3, 1000, 1},
                          {-121, 1, 3, 1000, 2}, {-500, 2, 3, 1000, 2}, {500, 0, 1, 1000, 0}, {121, 0, 3, 1000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LauncherPageStrip::dragTarget(c.translation, c.page, c.pages, c.width), c.target) << c.translation;
    // The factor 0.35 applies only when the drag leads past an end: to the right on the first
    // page, to the left on the last. A single page is both at once, so both directions give 35,
    // while -100 on the middle of three pages passes unchanged.
    EXPECT_DOUBLE_EQ(LauncherPageStrip::dampedTranslation(100, 0, 1), 35);
    EXPECT_DOUBLE_EQ(LauncherPageStrip::dampedTranslation(-100, 0, 1), -35) << "one page: both ways";
    EXPECT_DOUBLE_EQ(LauncherPageStrip::dampedTranslation(-100, 1, 3), -100);
    EXPECT_DOUBLE_EQ(LauncherPageStrip::dampedTranslation(-100, 2, 3), -35);
}

TEST_F(LauncherGridTest, HoverFollowsThePointerAndALateLeaveKeepsTheNewTile)
{
    model().apply({bundles(3), {}, {}});
    showLauncher();
    moveTo(global(strip().tileRect(1).center()));
    EXPECT_TRUE(handleEventsUntil([&] { return strip().hoveredID() == model().filteredItems()[1].id; }));
    // With three items nothing lies 300 points below the third tile, so no tile is hovered there.
    moveTo(global(strip().tileRect(2).center() + QPointF(0, 300)));
    EXPECT_TRUE(handleEventsUntil([&] { return !strip().hoveredID().has_value(); }));

    const std::string first = model().filteredItems()[0].id;
    const std::string second = model().filteredItems()[1].id;
    // Plays the order in which entering the second tile is reported before leaving the first. A
    // leave counts only if it names the tile hovered at that moment, otherwise the late one would
    // clear the new hover.
    strip().hoverChanged(true, first);
    strip().hoverChanged(true, second);
    strip().hoverChanged(false, first);
    EXPECT_EQ(strip().hoveredID(), second);
    strip().hoverChanged(false, second);
    EXPECT_FALSE(strip().hoveredID().has_value());
}

TEST_F(LauncherGridTest, ReturnLaunchesTheFirstMatchAndDoesNothingWithoutOne)
{
    const fs::path marker = folders.folder / "ran";
    // Notes comes first and has no program. If Return ignored the query and took the first of all
    // items, the marker would not appear.
    model().apply({{bundle("Notes"), bundle("Probe", marker)}, {}, {}});
    showLauncher();
    auto& field = *view().findChild<LauncherSearchField*>(QStringLiteral("launcher.searchField"));
    // Keys sent before the field has the focus would not reach it.
    EXPECT_TRUE(handleEventsUntil([&] { return field.input().hasFocus(); }));
    EXPECT_TRUE(view().findChild<QWidget*>(QStringLiteral("launcher.searchPlaceholder"))->isVisible());

    test::xdotool({"key", "z", "q", "x"});
    EXPECT_TRUE(handleEventsUntil([&] { return model().query() == "zqx"; }));
    EXPECT_FALSE(view().findChild<QWidget*>(QStringLiteral("launcher.searchPlaceholder"))->isVisible());
    EXPECT_TRUE(view().findChild<QWidget*>(QStringLiteral("launcher.searchClear"))->isVisible());
    typeKeys("Return");
    // A launch would hide the window a little later, so the check that it is still shown waits
    // first.
    QTest::qWait(100);
    QApplication::processEvents();
    EXPECT_TRUE(controller.isShown());
    EXPECT_EQ(model().query(), "zqx") << "the query stays";

    // Empties the query, so that the next keys start a new word instead of extending "zqx".
    field.clearSearch();
    EXPECT_EQ(field.input().text(), "");
    test::xdotool({"key", "p", "r", "o"});
    EXPECT_TRUE(handleEventsUntil([&] { return model().query() == "pro"; }));
    typeKeys("Return");
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(handleEventsUntil([&] { return fs::exists(marker); }));
}

TEST_F(LauncherGridTest, TheChipsFollowTheItemsTheModeAndTheFilter)
{
    std::vector<DiscoveredApplication> applications{bundle("Game"), bundle("Tool")};
    applications[0].categoryID = "public.app-category.games";
    applications[1].categoryID = "public.app-category.utilities";
    DiscoveredApplication system = bundle("Clock");
    system.isSystem = true;
    applications.push_back(system);
    model().apply({applications, {}, {}});
    showLauncher();
    auto& bar = *view().findChild<LauncherFilterBar*>(QStringLiteral("launcher.filterRow"));
    // The bar's chips as their filter ids, in the order shown.
    const auto filters = [&] {
        std::vector<std::string> result;
        for (const auto& chip : bar.chips())
            result.push_back(chip.filter);
        return result;
    };
    struct Case {
        const char* name;
        LauncherModel::GroupingMode mode;
        bool playCoverItem;
        std::string selected;
        std::vector<std::string> filters;
    };
    // The PlayCover chip appears when such an item exists or while its filter is selected. The
    // third case follows one with a PlayCover item and applies the list without it, so only the
    // selection can keep the chip.
    const Case cases[] = {
        {"custom", LauncherModel::GroupingMode::custom, false, "all", {"all", "instances", "system"}},
        {"with PlayCover", LauncherModel::GroupingMode::custom, true, "all", {"all", "instances", "system", "playcover"}},
        {"PlayCover kept while selected", LauncherModel::GroupingMode::custom, false, "playcover",
         {"all", "instances", "system", "playcover"}},
        {"category", LauncherModel::GroupingMode::category, false, "all", {"all", "instances", "system"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = applications;
        if (c.playCoverItem)
            shown.push_back(bundle("Pad", {}, true));
        // All cases share one model, so items, mode and filter are each set again before the chips
        // are read.
        model().apply({shown, {}, {}});
        model().applyGroupingMode(c.mode);
        model().setSelectedFilter(c.selected);
        auto expected = c.filters;
        if (c.mode == LauncherModel::GroupingMode::category) {
            // The category chips follow the fixed ones in the model's order; three fixed and two
            // categories make 5.
            for (const auto& category : model().categories())
                expected.push_back("category:" + category.id);
            EXPECT_EQ(expected.size(), 5U) << "one chip per category";
        }
        EXPECT_EQ(filters(), expected);
    }

    model().setSelectedFilter("all");
    const auto rects = bar.chipRects();
    // Index 2 is the system chip, after all and instances. The grouping mode is still category
    // from the last case, and the fixed chips keep their places in it.
    clickAt(bar.mapToGlobal(rects[2].center().toPoint()));
    EXPECT_EQ(model().selectedFilter(), "system");
    EXPECT_EQ(model().filteredItems().size(), 1U);
    // Without a focus policy a click on a chip does not take the keyboard focus.
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(bar.scrolls());
}

// The place of the message depends on whether the launcher is still there: a failure after hiding
// needs a window of its own, one before hiding fits into the open launcher as a toast.
TEST_F(LauncherGridTest, FailedLaunchesShowTheAlertHiddenOrTheToastOpen)
{
    // A bundle without its program: opening it fails after the launcher is gone.
    model().apply({{bundle("Broken")}, {}, {}});
    showLauncher();
    clickAt(global(strip().tileRect(0).center()));
    EXPECT_TRUE(hidden());
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(handleEventsUntil([&] {
        // A message box without a parent is not among the application object's children, so the
        // top-level widgets are searched as well.
        alert = qApp->findChild<QMessageBox*>(QStringLiteral("launcher.launchFailedAlert"));
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->objectName() == "launcher.launchFailedAlert")
                alert = box;
        return alert != nullptr;
    }));
    EXPECT_EQ(alert->text(), QString::fromStdString(PluginText::format("launch.failed", LauncherPlugin::pluginID, {"Broken"})));
    // Plain text keeps an application's name from being read as markup.
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_FALSE(alert->informativeText().isEmpty());
    alert->close();

    // An instance the service does not know: its launch throws and the launcher stays.
    MultiAppInstance instance;
    instance.id = Uuid::random();
    instance.name = "Ghost";
    instance.originalBundleIdentifier = "com.example.ghost";
    instance.applicationPath = FileUrl{(folders.folder / "Ghost.app").string(), true};
    // Instances are the third list. The service was never told of this one; it exists in the model
    // only.
    model().apply({{}, {}, {instance}});
    // The first launch hid the window, so it has to be shown again.
    showLauncher();
    clickAt(global(strip().tileRect(0).center()));
    EXPECT_TRUE(handleEventsUntil([&] { return view().toasts().toast().has_value(); }));
    EXPECT_EQ(view().toasts().toast()->style, TessraToast::Style::error);
    EXPECT_TRUE(controller.isShown());
}

TEST_F(LauncherGridTest, IconsArriveOffTheMainThreadWithinTheCapAndACustomIconFallsBack)
{
    std::vector<LauncherItem> items;
    for (int index = 0; index < 3; ++index) {
        DiscoveredApplication application = bundle("Icon " + std::to_string(index));
        // Replaces the Info.plist written by bundle() with one that names an icon file.
        writeInfoPlist(application.path, {{"CFBundleExecutable", "run"}, {"CFBundleIconFile", "Icon"}});
        writeFile(application.path / "Contents/Resources/Icon.icns", pngBytes(64));
        items.push_back(LauncherItems::application(application));
    }
    MultiAppInstance instance;
    instance.id = Uuid::random();
    instance.name = "Copy";
    instance.applicationPath = FileUrl{items[0].appURL.string(), true};
    // No such file is written. The instance points at the first application's bundle, whose icon
    // is the one to fall back on.
    instance.customIconPath = FileUrl{(folders.folder / "missing.png").string(), false};
    items.push_back(LauncherItems::instance(instance));

    LauncherIconCache cache;
    // The pointers lead into `items`, so the vector must not grow while they are in use; the last
    // item is added before the first call.
    const auto pointers = [&] {
        std::vector<const LauncherItem*> result;
        for (const auto& item : items)
            result.push_back(&item);
        return result;
    };
    cache.request(pointers(), 64);
    EXPECT_TRUE(cache.image(items[3], 64).isNull()) << "nothing is decoded on the asking thread";
    // Finished images become available only as events are handled, so this waits until all four
    // are there.
    ASSERT_TRUE(handleEventsUntil([&] {
        return std::ranges::all_of(items, [&](const LauncherItem& item) { return !cache.image(item, 64).isNull(); });
    }));
    EXPECT_EQ(cache.image(items[3], 64).size(), QSize(64, 64)) << "the application's icon in place of the missing one";

    // The size of one decoded image is the unit for the limit, so the test does not depend on the
    // pixel format.
    const std::size_t one = static_cast<std::size_t>(cache.image(items[0], 64).sizeInBytes());
    cache.setCapacity(2 * one);
    EXPECT_LE(cache.bytes(), 2 * one);
    // An image of 32 has a quarter of the pixels of one of 64. Two large ones and four small ones
    // would take 2 + 4 × 1/4 = 3 units where only 2 fit, so taking in the new size forces older
    // images out.
    cache.request(pointers(), 32);
    ASSERT_TRUE(handleEventsUntil([&] { return !cache.image(items[2], 32).isNull(); }));
    EXPECT_LE(cache.bytes(), cache.capacity()) << "the least recently painted went";
}

// A new request replaces the waiting part of the previous one, while decodes already begun run to
// their end.
TEST_F(LauncherGridTest, OnlyTheIconsTheLastRequestNamedWaitForADecoder)
{
    std::vector<LauncherItem> items;
    // Twice as many items as can be decoded at once, so half of them start and the other half has
    // to wait. If four ran at once, items 0 to 3 would start, 4 to 6 would be dropped and 7 would
    // be kept by the second request.
    for (std::size_t index = 0; index < 2 * LauncherIconCache::kConcurrentDecodes; ++index) {
        DiscoveredApplication application = bundle("Turned " + std::to_string(index));
        writeInfoPlist(application.path, {{"CFBundleExecutable", "run"}, {"CFBundleIconFile", "Icon"}});
        writeFile(application.path / "Contents/Resources/Icon.icns", pngBytes(64));
        items.push_back(LauncherItems::application(application));
    }
    std::vector<const LauncherItem*> all;
    for (const auto& item : items)
        all.push_back(&item);
    LauncherIconCache cache;
    // A page turned past at once: its first icons are being decoded, the rest wait.
    cache.request(all, 64);
    // Follows directly, with no events handled in between, and names only the last item.
    cache.request({all.back()}, 64);
    // The decodes begun by the first request still deliver their images, though the second request
    // no longer names them.
    const auto started = std::span(items).first(LauncherIconCache::kConcurrentDecodes);
    ASSERT_TRUE(handleEventsUntil([&] {
        return cache.holds(items.back(), 64)
            && std::ranges::all_of(started, [&](const LauncherItem& item) { return cache.holds(item, 64); });
    }));
    // Leaves time for a dropped icon to arrive wrongly before its absence is checked.
    QTest::qWait(100);
    // The bound leaves out the last item, which was asked for again and is held.
    for (std::size_t index = LauncherIconCache::kConcurrentDecodes; index + 1 < items.size(); ++index)
        EXPECT_FALSE(cache.holds(items[index], 64)) << items[index].name << " was decoded after it was no longer asked for";
}

TEST_F(LauncherGridTest, ANameIsDrawnAsItsOwnCharacters)
{
    // Puts one application of the given name into the grid and returns the width of its drawn name
    // in image pixels.
    const auto inkWidth = [this](const std::string& name) {
        auto application = bundles(1);
        application[0].name = name;
        model().apply({application, {}, {}});
        const auto measure = [this] {
            const QRectF tile = strip().tileRect(0);
            // The name lies below the tile's padding, the icon and the spacing, so this follows
            // the strip's layout constants.
            const double nameTop =
                tile.top() + LauncherPageStrip::kTilePadding + model().iconSize() + LauncherPageStrip::kTileSpacing;
            const QImage image = strip().grab().toImage();
            // A point near the left edge, level with the name, gives the background to compare
            // with.
            const QColor ground = image.pixelColor(2, static_cast<int>(nameTop) + 6);
            // These start values make the first inked pixel set both ends. If nothing is drawn, an
            // image 800 wide gives -1 - 800 + 1 = -800, which the caller rejects as not positive.
            int left = image.width();
            int right = -1;
            // Searches 14 rows across the whole image, so the first name has to be the only text
            // at that height, hence a single item. A difference in lightness above 60 passes over
            // faint edges.
            for (int y = static_cast<int>(nameTop); y < static_cast<int>(nameTop) + 14; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (std::abs(image.pixelColor(x, y).lightness() - ground.lightness()) > 60) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return right - left + 1;
        };
        // The strip takes the new list on a later turn of the event loop on a busy machine:
        // measure once two grabs in a row agree.
        int width = -1;
        // Readings of -800, 84 and 84 end the loop at the third. If no two agree, the last reading
        // is returned after 50 attempts.
        for (int attempt = 0; attempt < 50; ++attempt) {
            QTest::qWait(20);
            const int next = measure();
            if (next == width && next > 0)
                break;
            width = next;
        }
        return width;
    };
    showLauncher();
    // Measures with the font and weight the strip uses for names, so the expected width covers the
    // tags as ordinary characters.
    const QFontMetrics metrics(TessraFonts::system(LauncherPageStrip::kNamePixelSize, QFont::Medium));
    const int literal = inkWidth("<b>x</b>");
    EXPECT_NEAR(literal, metrics.horizontalAdvance(QStringLiteral("<b>x</b>")), 4) << "the tags are drawn, not applied";
    // If the tags were applied as markup, both names would be drawn as a single x and have about
    // the same width.
    EXPECT_GT(literal, 3 * inkWidth("x"));
}

// Saves pictures of a filled and an empty grid per language. A window controller of its own is
// built each time over the fixture's service, so nothing carries over from the previous language.
TEST_F(LauncherGridTest, TheGridAndTheEmptyStateInEachLanguage)
{
    inEachLanguage([this](const std::string&) {
        LauncherWindowController shell{controller.service()};
        // Reports reduced motion, and is set before the window is first shown.
        shell.setReduceMotion([] { return true; });
        shell.setModel(std::make_unique<LauncherModel>(shell.service()));
        auto applications = bundles(22);
        applications[3].name = "A name far too long to fit under its icon";
        // Every second application gets an icon, so the picture shows tiles with and without one
        // side by side.
        for (int index = 0; index < 22; index += 2) {
            writeInfoPlist(applications[index].path, {{"CFBundleExecutable", "run"}, {"CFBundleIconFile", "Icon"}});
            writeFile(applications[index].path / "Contents/Resources/Icon.icns", pngBytes(128));
        }
        MultiAppInstance instance;
        instance.id = Uuid::random();
        instance.name = "App 1 (2)";
        // Refers to the application at index 1, which is one of those without an icon file.
        instance.applicationPath = FileUrl{(folders.folder / "Apps/App 1.app").string(), true};
        shell.model()->apply({applications, {}, {instance}});
        shell.show();
        // Inside the lambda a failed ASSERT ends this language only, not the whole test.
        ASSERT_TRUE(handleEventsUntil([&] { return shell.isShown(); }));
        QTest::qWait(300);
        saveScreenshot(*shell.window(), "launcher-grid");
        // No item's name contains this text, so the grid gives way to its empty state.
        shell.model()->setQuery("nothing like it");
        saveScreenshot(*shell.window(), "launcher-empty");
        shell.hide();
    });
}

} // namespace
} // namespace tessra::test
