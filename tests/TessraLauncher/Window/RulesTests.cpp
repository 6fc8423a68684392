/*
 * Checks the launcher's input and layout rules as plain calls, without opening a window. URL
 * parsing, key handling, scroll paging and page metrics are mostly covered by tables of inputs and
 * expected results. The scroll cases feed a whole run of events through one pager, since its
 * answer depends on earlier events and their times. The page step test instead goes through the
 * shared notification center and looks at what an observer can read back.
 */
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraLauncher/Shell/LauncherPageStep.h"
#include "TessraLauncher/Shell/LauncherURL.h"
#include "TessraLauncher/View/LauncherPageMetrics.h"
#include "TessraLauncher/Window/LauncherKeyRule.h"
#include "TessraLauncher/Window/LauncherScrollPaging.h"

#include <gtest/gtest.h>

#include <Qt>

#include <vector>

namespace tessra {
namespace {

TEST(LauncherURL, TheHostIsTheActionAndTheSchemeMustMatchExactly)
{
    // Path, query and fragment are dropped, and an empty or absent host gives "toggle". The host
    // keeps its case, so "SHOW" comes back unchanged, while a scheme in another case gives no
    // action at all. "tessra-launcher:show" has no "//", so its "show" is not a host and the
    // result is "toggle".
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"tessra-launcher://show", "show"},
        {"tessra-launcher://hide", "hide"},
        {"tessra-launcher://toggle", "toggle"},
        {"tessra-launcher://SHOW", "SHOW"},
        {"tessra-launcher://show/now?x=1#y", "show"},
        {"tessra-launcher://hide?now", "hide"},
        {"tessra-launcher://", "toggle"},
        {"tessra-launcher:", "toggle"},
        {"tessra-launcher:show", "toggle"},
        {"TESSRA-LAUNCHER://show", std::nullopt},
        {"tessra://launcher", std::nullopt},
        {"show", std::nullopt},
    };
    for (const auto& [url, action] : cases)
        EXPECT_EQ(LauncherURL::action(url), action) << url;
}

TEST(LauncherKeyRule, KeysHideTurnPagesAndSizeIconsOrPass)
{
    using Action = LauncherKeyRule::Action;
    // With Ctrl, the editing keys pass and the size keys act, but other combinations such as
    // Ctrl+Q or Ctrl+Left are consumed. Without Ctrl, the arrows turn pages and "-" is ordinary
    // input. Underscore and Plus stand beside Minus and Equal because Shift can turn one key into
    // the other.
    const struct {
        int key;
        bool control;
        Action action;
    } cases[] = {
        {Qt::Key_Escape, false, Action::hide},        {Qt::Key_Escape, true, Action::hide},
        {Qt::Key_C, true, Action::pass},              {Qt::Key_V, true, Action::pass},
        {Qt::Key_X, true, Action::pass},              {Qt::Key_A, true, Action::pass},
        {Qt::Key_Z, true, Action::pass},              {Qt::Key_Minus, true, Action::shrinkIcons},
        {Qt::Key_Underscore, true, Action::shrinkIcons}, {Qt::Key_Equal, true, Action::growIcons},
        {Qt::Key_Plus, true, Action::growIcons},      {Qt::Key_0, true, Action::resetIconSize},
        {Qt::Key_Q, true, Action::consume},           {Qt::Key_W, true, Action::consume},
        {Qt::Key_F, true, Action::consume},           {Qt::Key_Left, true, Action::consume},
        {Qt::Key_Left, false, Action::previousPage},  {Qt::Key_Right, false, Action::nextPage},
        {Qt::Key_A, false, Action::pass},             {Qt::Key_Return, false, Action::pass},
        {Qt::Key_Minus, false, Action::pass},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LauncherKeyRule::action(c.key, c.control), c.action) << c.key << (c.control ? " with Ctrl" : "");
}

using Scroll = LauncherScrollPaging::Scroll;

/// The page steps of a run of scroll events.
std::vector<int> stepsOf(const std::vector<Scroll>& scrolls)
{
    // One pager serves the whole run, as distance and time carry over between events.
    LauncherScrollPaging paging;
    std::vector<int> steps;
    for (const auto& scroll : scrolls) {
        // An event that causes no step adds nothing, so the result lists page turns and not
        // events.
        if (const auto step = paging.handle(scroll))
            steps.push_back(*step);
    }
    return steps;
}

// Builds a precise event of a touch gesture; the time is in seconds, and begins marks the first
// event of a new gesture.
Scroll finger(double dx, double t, bool begins = false) { return {dx, 0, true, begins, false, t}; }
Scroll momentum(double dx, double t) { return {dx, 0, true, false, true, t}; }
// Builds a wheel event: vertical, not precise and belonging to no gesture.
Scroll notch(double dy, double t) { return {0, dy, false, false, false, t}; }

TEST(LauncherScrollPaging, GesturesAndWheelsPageAsTheRulesSay)
{
    const struct {
        const char* description;
        std::vector<Scroll> scrolls;
        // A negative delta gives step 1, the next page, and a positive one gives -1.
        std::vector<int> steps;
    } cases[] = {
        {"a 30-point swipe pages once, never in its momentum",
         {finger(-10, 100, true), finger(-10, 100.01), finger(-10, 100.02), momentum(-30, 100.3), momentum(-30, 101)},
         {1}},
        {"24 more points in the same gesture, later than 0.16 s, page again",
         {finger(-30, 100, true), finger(-24, 100.1), finger(-1, 100.2)}, {1, 1}},
        {"20 then 4 points page once", {finger(20, 100, true), finger(4, 100.05)}, {-1}},
        {"20 points alone change nothing", {finger(20, 100, true)}, {}},
        {"a gesture short of 24 points can page in its momentum", {finger(-20, 100, true), momentum(-10, 100.1)}, {1}},
        {"two notches within 0.12 s page once", {notch(-15, 100), notch(-15, 100.1)}, {1}},
        {"two notches 0.2 s apart page twice", {notch(15, 100), notch(15, 100.2)}, {-1, -1}},
        {"equal deltas use the horizontal one", {{-30, 30, true, true, false, 100}}, {1}},
        {"a tiny delta passes", {{0.0005, 0, true, true, false, 100}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepsOf(c.scrolls), c.steps) << c.description;
}

TEST(LauncherPageMetrics, ColumnsRowsAndHeightFollowTheWindow)
{
    const auto narrow = LauncherPageMetrics::compute(600, 900, 80);
    EXPECT_EQ(narrow.columns, 4) << "never fewer than 4";
    // A cell is at least the icon size plus 44, even when the column minimum applies.
    EXPECT_GE(narrow.cellWidth, 80 + 44);
    const auto wide = LauncherPageMetrics::compute(6000, 1200, 80);
    EXPECT_EQ(wide.columns, 12) << "never more than 12";
    // A window height of 300 leaves less than the minimum, so the rows are laid out for 240.
    const auto low = LauncherPageMetrics::compute(1920, 300, 80);
    EXPECT_EQ(low.availableHeight, 240) << "held at 240";
    EXPECT_EQ(low.rows, 3);
    EXPECT_EQ(low.rowSpacing, 20);
    const auto full = LauncherPageMetrics::compute(1920, 1080, 80);
    EXPECT_EQ(full.columns, 6);
    EXPECT_EQ(full.rows, 5);
    // 6 columns times 5 rows give 30 items, so 31 items need a second page, while no items still
    // give one page. Page indexes start at 0 and are clamped: 5 becomes 1, the last page of two,
    // and -2 becomes 0.
    EXPECT_EQ(full.itemsPerPage(), 30u);
    EXPECT_EQ(full.pageCount(0), 1);
    EXPECT_EQ(full.pageCount(31), 2);
    EXPECT_EQ(full.currentPage(5, 31), 1);
    EXPECT_EQ(full.currentPage(-2, 31), 0);
}

TEST(LauncherPageStep, OnlyTheTwoTagsCarryADirection)
{
    std::vector<std::optional<int>> received;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        std::string(LauncherNames::kPageNotification), [&](const Notification& note) { received.push_back(LauncherPageStep::delta(note)); });
    // No events are handled between posting and the final comparison, so the observer must run
    // during the post itself.
    LauncherPageStep::post(-1);
    LauncherPageStep::post(1);
    // Any other address sent along must not be taken for a direction, and neither must a post
    // without one.
    const int other = 0;
    NotificationCenter::defaultCenter().post(std::string(LauncherNames::kPageNotification), &other);
    NotificationCenter::defaultCenter().post(std::string(LauncherNames::kPageNotification));
    EXPECT_EQ(received, (std::vector<std::optional<int>>{-1, 1, std::nullopt, std::nullopt}));
}

} // namespace
} // namespace tessra
