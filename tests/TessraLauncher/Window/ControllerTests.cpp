/*
 * Follows the launcher's window from show to hide: its keys, wheel and page steps, the settings
 * read at a show, the new-group alert and the scale it enters with. The fixture's model starts
 * without a load, and tests that need applications pass them to `apply()`. Page steps travel as
 * notifications, which the view acts on and the fixture records in `pages`; a second observer
 * counts the shows. Showing and hiding go on while events are handled, so tests wait for
 * `shownAndSettled()` or `hiddenAndSettled()` before they rely on the window's state.
 */
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include "Platform/Qt/LauncherSettings.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/Shell/LauncherPageStep.h"
#include "TessraLauncher/View/LauncherView.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "tests/Support/ScopedUserFolders.h"
#include "tests/Tessra/WindowSupport/RedArea.h"

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tessra::test {
namespace {

/// A controller over a service on the test's data root, its model made but not loaded,
/// reduce motion as the test says.
class LauncherWindowTest : public WindowTest {
protected:
    LauncherWindowTest()
    {
        // Registered before any window is made, so that its texts can be found.
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
        // Reads the member at each call, so a test can change `reduceMotion` after the controller
        // is made.
        controller.setReduceMotion([this] { return reduceMotion; });
        controller.setModel(std::make_unique<LauncherModel>(controller.service()));
        pageObserver = NotificationCenter::defaultCenter().addObserver(
            std::string(LauncherNames::kPageNotification), [this](const Notification& note) {
                // A notification without a readable step is recorded as 0, so it still shows up in
                // a comparison instead of vanishing.
                pages.push_back(LauncherPageStep::delta(note).value_or(0));
            });
        didShowObserver = NotificationCenter::defaultCenter().addObserver(
            std::string(LauncherNames::kDidShowNotification), [this](const Notification&) { ++shows; });
    }

    LauncherModel& model() { return *controller.model(); }
    bool shownAndSettled()
    {
        // `isShown()` alone is not enough: during the entrance the window paints a snapshot in
        // place of the live view.
        return handleEventsUntil([this] { return controller.isShown() && !controller.window()->paintsSnapshot(); });
    }
    bool hiddenAndSettled()
    {
        // The window has to be gone and the hide over, since the end of a hide is also what clears
        // the query.
        return handleEventsUntil([this] { return !controller.window()->isVisible() && !controller.isHiding(); });
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the view, so the window must have been made before, by `show()` or
        // `makeWindow()`.
        QTest::keyClick(controller.view(), static_cast<Qt::Key>(key), modifiers);
    }

    ScopedUserFolders folders;
    bool reduceMotion = true;
    // Declared after `folders`, so it is destroyed before them and the service never outlives its
    // data root through this member.
    LauncherWindowController controller{std::make_shared<MultiAppService>(PluginPaths(dataRoot()))};
    std::vector<int> pages;
    int shows = 0;
    // The observers come last and so are destroyed first, before `pages` and `shows`, which their
    // callbacks write to.
    NotificationObserver pageObserver;
    NotificationObserver didShowObserver;
};

TEST_F(LauncherWindowTest, ShowFillsTheScreenAndEveryShowIsAnnounced)
{
    controller.show();
    ASSERT_TRUE(shownAndSettled());
    EXPECT_EQ(controller.window()->geometry(), LauncherWindowController::screenUnderPointer()->geometry());
    EXPECT_TRUE(controller.window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(controller.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // No hide in between: the second call finds the window up and must still be announced.
    controller.show();
    EXPECT_EQ(shows, 2) << "also when the window was already shown";
}

TEST_F(LauncherWindowTest, KeysActOnlyWhileShownAndOnlyInTheLauncherWindow)
{
    // Makes the view without showing it, so there is something to send a key to.
    controller.makeWindow();
    press(Qt::Key_Right);
    EXPECT_TRUE(pages.empty()) << "hidden: nothing is handled";

    controller.show();
    ASSERT_TRUE(shownAndSettled());
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    // Three presses but two steps below: Left with Ctrl turns no page.
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(pages, (std::vector<int>{1, -1}));

    // One step is 8: 80 goes up to 88, two steps down give 72, and Ctrl+0 goes back to 80.
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(model().iconSize(), 88);
    EXPECT_EQ(LauncherSettings::storedIconSize(), 88) << "written to launcher.conf";
    press(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(model().iconSize(), 72);
    press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(model().iconSize(), 80);
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(controller.isShown()) << "Ctrl+Q does nothing";

    QWidget other;
    other.show();
    // Still holds the two steps from above, which would hide the answer.
    pages.clear();
    QTest::keyClick(&other, Qt::Key_Right);
    EXPECT_TRUE(pages.empty()) << "another window keeps its keys";

    // One Esc is enough even with a query typed: the launcher hides, and the query is cleared with
    // it.
    model().setQuery("notes");
    press(Qt::Key_Escape);
    ASSERT_TRUE(hiddenAndSettled());
    EXPECT_EQ(model().query(), "");
}

TEST_F(LauncherWindowTest, ALaterShowReadsTheSizeAnotherProgramWrote)
{
    controller.show();
    ASSERT_TRUE(shownAndSettled());
    controller.hide();
    ASSERT_TRUE(hiddenAndSettled());
    // Written while the launcher is hidden, past the model, which still holds the old values.
    writeFile(LauncherSettings::path(), "[General]\nTessraLauncherIconSize=104\nTessraLauncherGroupingMode=category\n");
    controller.show();
    // Checked right after `show()` with no events handled, so the settings have to be read within
    // the call itself.
    EXPECT_EQ(model().iconSize(), 104);
    EXPECT_EQ(model().groupingMode(), LauncherModel::GroupingMode::category);
}

TEST_F(LauncherWindowTest, AShowDuringTheHideAnimationStays)
{
    // With reduced motion the hide would leave no stretch of time to interrupt.
    reduceMotion = false;
    controller.show();
    ASSERT_TRUE(shownAndSettled());
    // The end of a hide clears the query, so this text tells later whether that end was reached.
    model().setQuery("kept");
    controller.hide();
    EXPECT_TRUE(controller.isHiding());
    controller.show();
    EXPECT_FALSE(controller.isHiding());
    // Waits 100 ms beyond the length of a hide, by when a timer or animation left running would
    // have ended it.
    QTest::qWait(LauncherWindowController::kHideMilliseconds + 100);
    EXPECT_TRUE(controller.window()->isVisible()) << "the interrupted hide's end does nothing";
    EXPECT_EQ(model().query(), "kept");

    // The same hide without an interruption, to show that the query does get cleared.
    controller.hide();
    ASSERT_TRUE(hiddenAndSettled());
    EXPECT_EQ(model().query(), "") << "the animated hide clears the query at its end";
}

TEST_F(LauncherWindowTest, WheelAndSwipesTurnPagesThroughTheController)
{
    double now = 100;
    // The clock is the local variable, so the gaps between events are exact and no real time has
    // to pass.
    controller.setUptime([&now] { return now; });
    controller.show();
    ASSERT_TRUE(shownAndSettled());
    const QPointF centre = QRectF(controller.view()->rect()).center();
    const auto wheel = [&](QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
        // Built by hand because the scroll phase matters here: a mouse wheel has none, while a
        // touchpad swipe has a beginning and momentum. `sendEvent()` delivers it before returning,
        // so `pages` is up to date after each call.
        QWheelEvent event(centre, controller.view()->mapToGlobal(centre), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          phase, false);
        QApplication::sendEvent(controller.view(), &event);
    };
    // A delta of 120 is one notch of a common mouse wheel.
    wheel({}, {0, -120}, Qt::NoScrollPhase);
    now += 0.05;
    wheel({}, {0, -120}, Qt::NoScrollPhase);
    now += 1;
    wheel({-30, 0}, {-30, 0}, Qt::ScrollBegin);
    now += 0.5;
    wheel({-30, 0}, {-30, 0}, Qt::ScrollMomentum);
    // Four events make two steps: the notches 0.05 s apart count as one turn, and the swipe
    // together with its momentum as another.
    EXPECT_EQ(pages, (std::vector<int>{1, 1}));
}

TEST_F(LauncherWindowTest, PageStepsStopAtTheEndsAndAQueryGoesBackToTheFirstPage)
{
    controller.show();
    ASSERT_TRUE(shownAndSettled());
    LauncherView& view = *controller.view();
    const std::size_t perPage = view.metrics().itemsPerPage();
    std::vector<DiscoveredApplication> applications;
    // Ten more than a page holds, which makes two pages as long as a page takes at least ten; the
    // check below makes sure of it.
    for (std::size_t index = 0; index < perPage + 10; ++index) {
        const std::string id = "com.example.app" + std::to_string(index);
        applications.push_back({"App " + std::to_string(index), id, id, "/Applications/" + id + ".app", false, false, {}});
    }
    model().apply({applications, {}, {}});
    ASSERT_EQ(view.pageCount(), 2);

    // Each pair is a step and the page expected after it, starting from page 0. The first -1 and
    // the second +1 hit an end and change nothing. The row finishes on page 1, so the query below
    // has a page to come back from.
    const std::pair<int, int> steps[] = {{-1, 0}, {1, 1}, {1, 1}, {-1, 0}, {-1, 0}, {1, 1}};
    for (const auto& [delta, page] : steps) {
        // The step is handled within `post()`, so the page can be read straight away.
        LauncherPageStep::post(delta);
        EXPECT_EQ(view.currentPage(), page) << delta;
    }
    model().setQuery("App 3");
    EXPECT_EQ(view.currentPage(), 0);
    model().setQuery("");
    // Clearing the query brings the second page back; moving there sets up the check below.
    LauncherPageStep::post(1);
    EXPECT_EQ(view.currentPage(), 1);
    // Five applications fit on one page, so page 1, which is showing, no longer exists.
    model().apply({{applications.begin(), applications.begin() + 5}, {}, {}});
    EXPECT_EQ(view.pageID(), 0) << "the last page gone, the new last page shows";
}

TEST_F(LauncherWindowTest, EscInTheNewGroupAlertClosesOnlyTheAlert)
{
    controller.show();
    ASSERT_TRUE(shownAndSettled());
    LauncherView& view = *controller.view();

    view.beginNewGroup();
    auto* alert = view.findChild<QDialog*>(QStringLiteral("launcher.newGroupAlert"));
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(handleEventsUntil([&] { return alert->isVisible(); }));
    QTest::keyClick(alert, Qt::Key_Escape);
    // Looks for the dialog again by name, so it has to be destroyed and not just hidden.
    EXPECT_TRUE(handleEventsUntil([&] { return view.findChild<QDialog*>(QStringLiteral("launcher.newGroupAlert")) == nullptr; }));
    EXPECT_TRUE(controller.isShown()) << "the launcher stays";
    EXPECT_TRUE(model().groups().empty());

    view.beginNewGroup();
    alert = view.findChild<QDialog*>(QStringLiteral("launcher.newGroupAlert"));
    ASSERT_NE(alert, nullptr);
    auto* name = alert->findChild<QLineEdit*>(QStringLiteral("launcher.newGroupName"));
    // Typed with blanks on both sides, which must not become part of the name.
    QTest::keyClicks(name, QStringLiteral("  Games "));
    QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("launcher.newGroupCreate")), Qt::LeftButton);
    ASSERT_EQ(model().groups().size(), 1u);
    EXPECT_EQ(model().groups().front().name, "Games");
    // Creating a group also selects it as the filter.
    EXPECT_EQ(model().selectedFilter(), "group:" + model().groups().front().id.text());
}

/// Content with a 100 × 100 red square at its centre on white.
class CentredSquare final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // In a window of 400 × 300 the square starts at 150, 100 and so has its centre at 200,
        // 150, the point checked in the test below.
        painter.fillRect(QRect(width() / 2 - 50, height() / 2 - 50, 100, 100), Qt::red);
    }
};

TEST_F(LauncherWindowTest, TheContentScaleIsDrawnAboutTheCentreOverAnyTransition)
{
    // The two scales multiply: 100 × 0.5 × 1.5 gives a side of 75.
    const struct {
        double transitionScale;
        double contentScale;
        int side;
    } cases[] = {{1, 1, 100}, {1, 1.5, 150}, {1, 1.04, 104}, {0.5, 1, 50}, {0.5, 1.5, 75}};
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << item.transitionScale << " × " << item.contentScale);
        LauncherWindow window(new CentredSquare);
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A transition is begun just for the cases that scale by it, so with 1 and 1 the window
        // keeps drawing its live content.
        if (item.transitionScale != 1) {
            window.beginTransition();
            window.setTransition(1, item.transitionScale);
        }
        window.setContentScale(item.contentScale);
        EXPECT_EQ(window.paintsSnapshot(), item.transitionScale != 1 || item.contentScale != 1);
        const QRect area = redArea(window);
        // The 2 pixels allow for edges that smoothing and rounding move a little.
        EXPECT_NEAR(area.width(), item.side, 2);
        EXPECT_NEAR(area.height(), item.side, 2);
        EXPECT_NEAR(area.center().x(), 200, 2) << "about the centre";
        EXPECT_NEAR(area.center().y(), 150, 2);
        // Both have to be undone, since either a transition or a content scale other than 1 keeps
        // the snapshot in place.
        window.endTransition();
        window.setContentScale(1);
        EXPECT_FALSE(window.paintsSnapshot()) << "the live content again";
        EXPECT_NEAR(redArea(window).width(), 100, 1);
    }
}

TEST_F(LauncherWindowTest, EveryShowScalesTheViewFromAboveOneDownToOne)
{
    // Reduced motion does not skip the scale: both rounds start at 1.04 and have to come down to
    // 1.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "animated");
        reduceMotion = reduced;
        controller.show();
        // Read before any events are handled, so this is the value that `show()` itself sets.
        EXPECT_DOUBLE_EQ(controller.view()->contentScale(), 1.04);
        EXPECT_DOUBLE_EQ(controller.window()->contentScale(), 1.04) << "the window draws the view's scale";
        EXPECT_TRUE(controller.window()->paintsSnapshot());
        double lowest = 1.04;
        ASSERT_TRUE(handleEventsUntil([&] {
            // Runs at each pass of the wait, comparing with the reading before; the 1e-9 forgives
            // rounding.
            EXPECT_LE(controller.window()->contentScale(), lowest + 1e-9) << "the scale only falls";
            lowest = controller.window()->contentScale();
            return controller.isShown() && !controller.window()->paintsSnapshot();
        }));
        EXPECT_DOUBLE_EQ(controller.view()->contentScale(), 1.0);
        EXPECT_DOUBLE_EQ(controller.window()->contentScale(), 1.0);
        // Hidden fully, so the second round is a show from the start and not one on an open
        // window.
        controller.hide();
        ASSERT_TRUE(hiddenAndSettled());
    }
}

/// `saveScreenshot` without handling events first, so a first reload still runs.
void saveWhileLoading(QWidget& window, const std::string& page)
{
    const QString folder = QString::fromUtf8(TESSRA_BUILD_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // The language ends the file name, so one run leaves a picture for each.
    window.grab().save(folder + QLatin1Char('/') + QString::fromStdString(page + "-" + currentScreenshotLanguage())
                       + QStringLiteral(".png"));
}

TEST_F(LauncherWindowTest, TheShellShowsLoadingAndCreatingInEachLanguage)
{
    inEachLanguage([this](const std::string&) {
        // A controller of its own for each language, so its texts are made in that language; the
        // service is the fixture's.
        LauncherWindowController shell{controller.service()};
        shell.setReduceMotion([] { return true; });
        shell.setModel(std::make_unique<LauncherModel>(shell.service()));
        // Started before the show and with no events handled in between, so the view comes up
        // while the model is still loading.
        shell.model()->reload();
        shell.show();
        ASSERT_TRUE(shell.view()->showsLoading());
        EXPECT_TRUE(shell.view()->findChild<QWidget*>(QStringLiteral("launcher.loading"))->isVisible());
        // The view itself: the window paints its entrance snapshot over it for a moment yet.
        saveWhileLoading(*shell.view(), "launcher-shell");
        // The loading state has to end first, so that the second picture shows the creating state
        // alone.
        ASSERT_TRUE(handleEventsUntil([&] { return !shell.model()->isLoading(); }));
        shell.model()->setCreatingInstance(true);
        // This picture is taken of the window, which would still paint its entrance snapshot
        // without the creating state.
        ASSERT_TRUE(handleEventsUntil([&] { return !shell.window()->paintsSnapshot(); })) << "the live content shows";
        saveScreenshot(*shell.window(), "launcher-creating");
        EXPECT_TRUE(shell.view()->findChild<QWidget*>(QStringLiteral("launcher.creating"))->isVisible());
    });
}

} // namespace
} // namespace tessra::test
