/*
 * Tests toasts from the center that holds the current one, through the overlay that places it on a
 * page, to the view that draws it. A call such as info() sets the center's toast, starts its
 * single-shot timer and emits toastChanged; expiry or dismiss() clears the toast again. ToastTest
 * covers this state and timing without any widgets, and ToastViewTest adds a holder for the drawn
 * parts. Real timers are used, so the tests must keep the event loop running while they wait, and
 * the overlay's view may go later than the toast.
 */
#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUI/TessraToastOverlay.h"
#include "InterfaceKit/TessraUI/TessraToastView.h"
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include "tests/InterfaceKit/KitTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>

namespace tessra {
namespace {

// Registered during static initialisation, before the tests start. GoogleTest owns the environment
// from then on, so nothing here may delete it.
[[maybe_unused]] const auto* const offscreen = ::testing::AddGlobalTestEnvironment(new test::OffscreenApplication(&TessraStyle::install));

using namespace std::chrono_literals;
using Style = TessraToast::Style;

class ToastTest : public test::KitTest {
protected:
    // New for each test. It outlives the overlays that test bodies keep as local variables, which
    // point to it.
    TessraToastCenter center;

    // Reaches the center's internal timer through its object name, so the name "dismissTimer" must
    // stay in step with the center.
    [[nodiscard]] const QTimer& timer() const
    {
        const auto* found = center.findChild<QTimer*>(QStringLiteral("dismissTimer"));
        EXPECT_NE(found, nullptr);
        return *found;
    }

    /// Waits until the toast is hidden (the short durations of these tests run out by themselves).
    bool hiddenWithin(int milliseconds)
    {
        // Runs the event loop and returns as soon as the toast is gone, so a generous limit costs
        // no time when all goes well. Returns false if the limit passes first.
        return QTest::qWaitFor([this] { return !center.toast(); }, milliseconds);
    }
};

TEST(ToastDurationTest, ShortBadAndHugeDurationsAreHeldBetweenTheBounds)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The lower bound is 0.2 s, so 0.1 becomes 200 ms while 0.25 stays 250 ms. NaN fails every
    // ordinary comparison and so needs its own answer, the shortest time. Huge values have to be
    // limited before they become whole milliseconds, since converting an out-of-range double to an
    // integer is undefined.
    const std::pair<double, std::chrono::milliseconds> cases[] = {
        {0, 200ms},
        {-3, 200ms},
        {-infinity, 200ms},
        {std::nan(""), 200ms},
        {0.1, 200ms},
        {0.2, 200ms},
        {0.25, 250ms},
        {2.6, 2600ms},
        {4, 4000ms},
        {infinity, TessraToastCenter::kLongestDuration},
        {1e300, TessraToastCenter::kLongestDuration},
        {9.3e9, TessraToastCenter::kLongestDuration},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(TessraToastCenter::displayTime(seconds), expected) << seconds;
}

TEST_F(ToastTest, AToastShowsAndHidesItselfAfterItsDuration)
{
    // Counts one signal for showing and a second for hiding.
    QSignalSpy changes(&center, &TessraToastCenter::toastChanged);
    center.success(QStringLiteral("Installed"), 0.25);
    ASSERT_TRUE(center.toast());
    EXPECT_EQ(center.toast()->text, QStringLiteral("Installed"));
    EXPECT_EQ(center.toast()->style, Style::success);
    EXPECT_TRUE(timer().isActive());
    EXPECT_TRUE(timer().isSingleShot());
    EXPECT_EQ(timer().interval(), 250);
    EXPECT_EQ(changes.count(), 1);

    // The limit of 5000 ms only allows for a slow machine; the toast itself runs for 250 ms.
    EXPECT_TRUE(hiddenWithin(5000));
    EXPECT_FALSE(timer().isActive());
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ToastTest, ZeroAndNaNDurationsShowForTheShortestTimeAndInfinityStaysUpToTheBound)
{
    const std::pair<double, int> cases[] = {{0, 200}, {std::nan(""), 200}, {-1, 200}};
    for (const auto& [seconds, interval] : cases) {
        center.info(QStringLiteral("Short"), seconds);
        EXPECT_TRUE(timer().isActive());
        EXPECT_EQ(timer().interval(), interval) << seconds;
        // Waiting here also clears the toast, so the next case starts with none shown.
        EXPECT_TRUE(hiddenWithin(5000)) << seconds;
    }
    center.warning(QStringLiteral("Long"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(timer().isActive());
    // A QTimer interval is an int in milliseconds, so equality also shows that the longest
    // duration fits into one.
    EXPECT_EQ(std::chrono::milliseconds(timer().interval()), TessraToastCenter::kLongestDuration);
    center.dismiss();
}

TEST_F(ToastTest, ASecondToastReplacesTheFirstAndKeepsItsOwnFullDuration)
{
    center.info(QStringLiteral("First"), 0.2);
    // A copy, because the next call replaces the toast it comes from.
    const Uuid first = center.toast()->id;
    center.error(QStringLiteral("Second"), 30);
    ASSERT_TRUE(center.toast());
    EXPECT_NE(center.toast()->id, first);
    EXPECT_EQ(center.toast()->text, QStringLiteral("Second"));
    EXPECT_EQ(timer().interval(), 30000);
    // The interval alone would not show a restart; the remaining time shows that the full 30 s are
    // counted from the second toast.
    EXPECT_GT(timer().remainingTime(), 29000);

    // Past the first toast's time: the second one is still up.
    QTest::qWait(500);
    ASSERT_TRUE(center.toast());
    EXPECT_EQ(center.toast()->text, QStringLiteral("Second"));
    EXPECT_TRUE(timer().isActive());
    center.dismiss();
}

TEST_F(ToastTest, TheSameTextTwiceMakesTwoToasts)
{
    center.info(QStringLiteral("Same"), 3);
    // The id is what tells two toasts apart when text, style and duration are all equal.
    const Uuid first = center.toast()->id;
    center.info(QStringLiteral("Same"), 3);
    EXPECT_NE(center.toast()->id, first);
    center.dismiss();
}

TEST_F(ToastTest, DismissHidesAtOnceAndDoesNothingWhenNothingIsShown)
{
    QSignalSpy changes(&center, &TessraToastCenter::toastChanged);
    center.dismiss();
    EXPECT_EQ(changes.count(), 0);

    center.info(QStringLiteral("Up"), 3);
    center.dismiss();
    EXPECT_FALSE(center.toast());
    EXPECT_FALSE(timer().isActive());
    // One signal for showing and one for hiding; the dismiss() before them, with nothing shown,
    // added none.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ToastTest, ACenterReleasedWithAToastPendingDoesNoLaterWork)
{
    auto page = std::make_unique<QWidget>();
    // The page owns the center, so page.reset() below destroys it while its 200 ms timer is still
    // running.
    auto* pageCenter = new TessraToastCenter(page.get());
    new TessraToastOverlay(pageCenter, page.get(), TessraToastEdge::top);
    pageCenter->info(QStringLiteral("Pending"), 0.2);
    page.reset();
    QTest::qWait(300); // the timer died with its center: nothing fires
    // There is nothing left to inspect: the test passes if the wait beyond 200 ms ends without a
    // crash.
    SUCCEED();
}

class ToastViewTest : public ToastTest {
protected:
    test::Holder holder;
};

TEST_F(ToastViewTest, MarkupInTheTextIsShownLiterally)
{
    // The second argument is the view's close callback, empty here because nothing is clicked.
    auto* view = holder.make<TessraToastView>(TessraToast(QStringLiteral("<b>x</b>"), Style::info), [] {});
    const auto* text = view->findChild<TessraText*>(QStringLiteral("toastText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(QString(text->text()).remove(QChar(0x200B)), QStringLiteral("<b>x</b>"));
}

TEST_F(ToastViewTest, EachStyleFindsItsSymbolOffscreenAndDrawsItInItsColour)
{
    for (const Style style : {Style::info, Style::success, Style::warning, Style::error}) {
        SCOPED_TRACE(TessraToast::symbolName(style).toStdString());
        auto* view = holder.make<TessraToastView>(TessraToast(QStringLiteral("Notice"), style), [] {});
        auto* symbol = view->findChild<TessraSymbolView*>(QStringLiteral("toastSymbol"));
        ASSERT_NE(symbol, nullptr);
        EXPECT_TRUE(symbol->hasSymbol());
        // The light colour is the right one to expect because the fixture sets the light scheme
        // before each test.
        const QColor color = TessraToast::color(style, TessraColorScheme::light);
        const QImage image = test::grabImage(*symbol, {16, 16});
        // One solid pixel in the exact colour is enough. The symbols have different shapes, so no
        // fixed position would suit all four, and the loops end at the first match.
        bool coloured = false;
        for (int y = 0; y < 16 && !coloured; ++y) {
            for (int x = 0; x < 16 && !coloured; ++x)
                coloured = image.pixelColor(x, y).alpha() > 250 && image.pixelColor(x, y).rgb() == color.rgb();
        }
        EXPECT_TRUE(coloured);
    }
}

TEST_F(ToastViewTest, TheCloseButtonHidesTheToastAndStopsItsTimer)
{
    auto page = std::make_unique<QWidget>();
    page->resize(600, 300);
    // Declared after the page and so destroyed before it.
    TessraToastOverlay overlay(&center, page.get(), TessraToastEdge::top);
    center.info(QStringLiteral("Closable"), 30);
    ASSERT_NE(overlay.view(), nullptr);
    auto* close = overlay.view()->findChild<TessraPlainSymbolButton*>(QStringLiteral("toastClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // The center drops the toast within the click itself, so no waiting is needed here, unlike for
    // the view below.
    EXPECT_FALSE(center.toast());
    EXPECT_FALSE(timer().isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay.view() == nullptr; }, 5000));
}

struct EdgeCase {
    // The last case has a page only 300 wide: with 20 kept free on each side the toast can have at
    // most 260, so the page and not the limit of 420 holds it.
    TessraToastEdge edge;
    QString text;
    QSize page;
};

TEST_F(ToastViewTest, TheOverlaySitsAtItsEdgeCentredAndAwayFromTheSides)
{
    const QString longText = QStringLiteral("A long notice that wraps onto more lines instead of growing wider than the "
                                            "toast may be: /home/user/.local/share/Tessra/Logs/cn.tessra.plugin.multiapp/plugin.log");
    const EdgeCase cases[] = {
        {TessraToastEdge::top, QStringLiteral("Saved"), {800, 400}},
        {TessraToastEdge::bottom, QStringLiteral("Saved"), {800, 400}},
        {TessraToastEdge::top, longText, {800, 400}},
        {TessraToastEdge::bottom, longText, {300, 400}},
    };
    for (const EdgeCase& edge : cases) {
        SCOPED_TRACE(edge.page.width());
        auto page = std::make_unique<QWidget>();
        page->resize(edge.page);
        page->show();
        TessraToastOverlay overlay(&center, page.get(), edge.edge);
        center.info(edge.text, 30);
        ASSERT_NE(overlay.view(), nullptr);
        QWidget* host = overlay.view()->parentWidget();
        // The host carries a graphics effect while the toast slides in. Measured before the effect
        // is gone, the position could be one from the middle of the movement.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host->graphicsEffect() == nullptr; }, 5000)) << "slid in";
        // Mapped to the page because the view's own position is relative to its host.
        const QRect toast(overlay.view()->mapTo(page.get(), QPoint(0, 0)), overlay.view()->size());
        // QRect::bottom() is the last row inside the rectangle. On a page 400 high the last row is
        // 399, so a toast ending at row 385 leaves 14.
        if (edge.edge == TessraToastEdge::top)
            EXPECT_EQ(toast.top(), 14);
        else
            EXPECT_EQ(page->height() - 1 - toast.bottom(), 14);
        EXPECT_LE(toast.width(), 420);
        EXPECT_GE(toast.left(), 20);
        EXPECT_GE(page->width() - 1 - toast.right(), 20);
        // One pixel of slack, since an odd width cannot be centred exactly on an even page.
        EXPECT_LE(std::abs(toast.center().x() - page->width() / 2), 1);
        const auto* text = overlay.view()->findChild<TessraText*>(QStringLiteral("toastText"));
        // A last text row of height - 11 leaves exactly 10 rows of padding below it.
        EXPECT_LE(text->geometry().bottom(), overlay.view()->height() - 11) << "the text is never cut off";
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // The center is shared by all cases, so its toast is cleared before the next overlay is
        // made.
        center.dismiss();
    }
}

TEST_F(ToastViewTest, AOneLineToastIsOneLineHigh)
{
    for (const QString& text : {QStringLiteral("Saved"), QStringLiteral("Installed Notes 1.0.0"),
                                QStringLiteral("已安装 笔记 1.0.0"), QStringLiteral("插件已启用")}) {
        SCOPED_TRACE(text.toStdString());
        auto page = std::make_unique<QWidget>();
        page->resize(800, 400);
        page->show();
        TessraToastOverlay overlay(&center, page.get(), TessraToastEdge::top);
        center.info(text, 30);
        ASSERT_NE(overlay.view(), nullptr);
        QWidget* host = overlay.view()->parentWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return host->graphicsEffect() == nullptr; }, 5000)) << "slid in";
        const auto* label = overlay.view()->findChild<TessraText*>(QStringLiteral("toastText"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().remove(QChar(0x200B)), text) << "nothing elided";
        // At a width of 10000 these short texts cannot wrap, so this is the height of a single
        // line.
        const int oneLine = label->heightForWidth(10000);
        EXPECT_EQ(label->heightForWidth(label->width()), oneLine) << "the text fits its line";
        const int closeButton = 18;
        EXPECT_LE(overlay.view()->height(), std::max(oneLine, closeButton) + 2 * 10) << "no empty second line";
        center.dismiss();
    }
}

} // namespace
} // namespace tessra
