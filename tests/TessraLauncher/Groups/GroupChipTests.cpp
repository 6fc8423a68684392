/*
 * Drives the group chips of the launcher's filter row as a user would and checks the model, the
 * toasts and the stored groups. A drag that enters a group chip makes it the drop target; letting
 * go there adds the item's ID to the group and shows a toast. Creating a group also selects its
 * chip, and a new group is empty, so tests that need tiles to drag first set the filter back to
 * "all". Drags go through dragFromTo(), whose pointer moves run beside this process's event loop.
 */
#include "tests/TessraLauncher/Grid/LauncherWindowTest.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Grid/LauncherFilterBar.h"
#include "TessraLauncher/Grid/LauncherPageStrip.h"
#include "TessraLauncher/Model/LauncherFilter.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherView.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "tests/Support/BundleFixture.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Tessra/PageTestSupport/IconBytes.h"

#include <QCursor>
#include <QDialog>
#include <QDrag>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <filesystem>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

QString launcherText(const char* key)
{
    // Expected texts come from the plugin's own table, so the comparisons hold in whichever
    // language is current.
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

QString addedToast(const std::string& item, const std::string& group)
{
    return QString::fromStdString(PluginText::format("group.added", LauncherPlugin::pluginID, {item, group}));
}

/// A window of another program's kind: a press on it that moves drags `payload` as plain text.
class TextSource final : public QWidget {
public:
    QString payload;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The drag starts on the first move with the left button held, with no minimum distance.
        if (!(event->buttons() & Qt::LeftButton))
            return;
        auto* drag = new QDrag(this);
        auto mime = std::make_unique<QMimeData>();
        mime->setText(payload);
        // setMimeData() takes ownership, hence the release; the drag itself is a child of this
        // widget.
        drag->setMimeData(mime.release());
        // Blocks in an event loop of its own until the drop or the cancel. Both actions are
        // offered, so the target may accept either.
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    }
};

/// The launcher window on a private X server, with its filter row.
class LauncherGroupChipsTest : public LauncherWindowTest {
protected:
    // Looked up by object name on each call and dereferenced at once, so the view and its row must
    // already exist.
    LauncherFilterBar& bar() { return *view().findChild<LauncherFilterBar*>(QStringLiteral("launcher.filterRow")); }

    /// `count` applications named "App 0"…, the even ones with an icon.
    std::vector<DiscoveredApplication> bundles(int count)
    {
        std::vector<DiscoveredApplication> applications;
        for (int index = 0; index < count; ++index) {
            const std::string name = "App " + std::to_string(index);
            const fs::path path = folders.folder / "Apps" / (name + ".app");
            // App 0 and App 2 get a folder on disk with PNG bytes under the icon's name. App 1 is
            // only a path with nothing behind it, so the grid has tiles of both kinds.
            if (index % 2 == 0) {
                writeInfoPlist(path, {{"CFBundleExecutable", "run"}, {"CFBundleIconFile", "Icon"}});
                writeFile(path / "Contents/Resources/Icon.icns", pngBytes(128));
            }
            applications.push_back({name, "com.example.app" + std::to_string(index), "com.example.app" + std::to_string(index),
                                    path, false, false, {}});
        }
        return applications;
    }
    /// The centre of the chip of `filter` (or of the new-group button for "+") on the screen.
    QPoint chipCentre(const std::string& filter)
    {
        // The new-group button is not among chips() and has a rectangle of its own.
        if (filter == "+")
            return bar().mapToGlobal(bar().newGroupButtonRect().center().toPoint());
        // The two lists run in parallel: the rectangle at an index belongs to the chip at the same
        // index.
        const auto chips = bar().chips();
        const auto rects = bar().chipRects();
        for (std::size_t index = 0; index < chips.size(); ++index)
            if (chips[index].filter == filter)
                return bar().mapToGlobal(rects[index].center().toPoint());
        // The failure is recorded but the test goes on, with the point (0, 0).
        ADD_FAILURE() << "no chip " << filter;
        return {};
    }
    QPoint tileCentre(int index) { return strip().mapToGlobal(strip().tileRect(index).center().toPoint()); }

    /// Presses at `from` and drags to `to` in steps, then lets go. The moves run in a
    /// process of their own: the drag's own event loop runs here meanwhile. `during` is
    /// called every few milliseconds while the drag lasts.
    void dragFromTo(QPoint from, QPoint to, const std::function<void()>& during = {})
    {
        moveTo(from);
        pointer("mousedown 1");
        QString script;
        constexpr int kSteps = 5;
        for (int step = 1; step <= kSteps; ++step) {
            // The path starts 12 pixels off the press point in both directions, then goes to the
            // target in equal parts. From (100, 100) to (212, 162) the rest is (100, 50), so step
            // 1 is at (132, 122) and step 5 exactly at (212, 162).
            const QPoint at = from + QPoint(12, 12) + (to - from - QPoint(12, 12)) * step / kSteps;
            script += QStringLiteral("xdotool mousemove --sync %1 %2; sleep 0.03; ").arg(at.x()).arg(at.y());
        }
        // Step 5 already stands on the target, and a --sync move to the same place would never
        // return. The last move therefore goes one pixel further right, which also gives the
        // target a fresh move before the button is let go.
        script += QStringLiteral("xdotool mousemove --sync %1 %2; sleep 0.1; xdotool mouseup 1")
                      .arg(to.x() + 1)
                      .arg(to.y());
        // A timer also fires inside the drag's nested event loop, so `during` can see state that
        // exists only while the drag lasts. Being local, it stops when this method returns.
        QTimer sampler;
        if (during) {
            QObject::connect(&sampler, &QTimer::timeout, during);
            sampler.start(10);
        }
        QProcess moves;
        // Started without blocking. Waiting for the script in place would keep this process from
        // handling the moves that begin and feed the drag.
        moves.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        // start() leaves the NotRunning state at once, so the wait ends when the script has
        // finished and not before it has begun.
        ASSERT_TRUE(handleEventsUntil([&] { return moves.state() == QProcess::NotRunning; }));
        EXPECT_EQ(moves.exitCode(), 0);
        // The script can end before the release it sent has been handled here, so the last events
        // get time to arrive.
        QTest::qWait(50);
        QApplication::processEvents();
    }
    /// The first toast's text once one shows; empty when none came within `milliseconds`.
    QString toastText(int milliseconds = 3000)
    {
        // The wait's result is dropped on purpose: running out of time is a valid answer, and it
        // comes back as an empty string.
        handleEventsUntil([&] { return view().toasts().toast().has_value(); }, milliseconds);
        const auto toast = view().toasts().toast();
        return toast ? toast->text : QString();
    }
};

TEST_F(LauncherGroupChipsTest, AGroupMadeWithTheButtonTakesADraggedTileAndBothSurviveARestart)
{
    model().apply({bundles(3), {}, {}});
    showLauncher();
    EXPECT_EQ(bar().chips().size(), 3U) << "no group yet: the fixed chips and the button";
    ASSERT_FALSE(bar().newGroupButtonRect().isEmpty());

    moveTo(chipCentre("+"));
    // moveTo() does nothing when the pointer is already at the point. The shift by one pixel makes
    // sure that at least one move happens inside the button, which the tooltip needs.
    moveTo(chipCentre("+") + QPoint(1, 0));
    ASSERT_TRUE(handleEventsUntil([] { return QToolTip::isVisible(); }));
    // The tooltip's text is HTML, so the expected title is escaped before it is looked for.
    EXPECT_TRUE(QToolTip::text().contains(launcherText("group.new").toHtmlEscaped()));

    clickAt(chipCentre("+"));
    QDialog* alert = nullptr;
    ASSERT_TRUE(handleEventsUntil([&] {
        alert = view().findChild<QDialog*>(QStringLiteral("launcher.newGroupAlert"));
        return alert != nullptr && alert->isVisible();
    }));
    auto* name = child<QLineEdit>(*alert, QStringLiteral("launcher.newGroupName"));
    // xdotool types into whatever has the focus, so typing earlier could lose the first letters.
    ASSERT_TRUE(handleEventsUntil([&] { return name->hasFocus(); }));
    // The spaces around the word are there to be removed: the field keeps them, the created
    // group's name must not.
    test::xdotool({"type", "--delay", "20", "  Work "});
    ASSERT_TRUE(handleEventsUntil([&] { return name->text() == "  Work "; }));
    ASSERT_TRUE(xdotoolClick(*child<QPushButton>(*alert, QStringLiteral("launcher.newGroupCreate"))));
    ASSERT_TRUE(handleEventsUntil([&] { return model().groups().size() == 1; }));
    // A copy, so its itemIDs stay empty whatever is dropped later; the checks below read the group
    // from the model again.
    const LauncherGroup group = model().groups()[0];
    EXPECT_EQ(group.name, "Work") << "trimmed";
    const std::string filter = LauncherFilter::group(group.id);
    EXPECT_EQ(model().selectedFilter(), filter) << "the new group's chip is selected";
    ASSERT_EQ(bar().chips().size(), 4U);
    // Group chips follow the three fixed ones, so the first group is at index 3.
    EXPECT_EQ(bar().chips()[3].filter, filter);

    // The new group is selected and holds nothing, so its grid has no tile to drag. Going back to
    // "all" brings the tiles back.
    clickAt(chipCentre("all"));
    ASSERT_EQ(model().selectedFilter(), "all");
    const LauncherItem item = model().filteredItems()[1];
    bool markedWhileOver = false;
    // The mark is gone once the drag ends, so it is sampled on the way, and |= keeps a single true
    // sample from being overwritten by later ones.
    dragFromTo(tileCentre(1), chipCentre(filter), [&] { markedWhileOver |= bar().dropTargetGroupID() == group.id; });
    EXPECT_TRUE(markedWhileOver) << "the chip under the drag is the drop target";
    EXPECT_FALSE(bar().dropTargetGroupID().has_value()) << "cleared when the drag ends";
    EXPECT_EQ(toastText(), addedToast(item.name, "Work"));
    EXPECT_EQ(view().toasts().toast()->style, TessraToast::Style::success);
    EXPECT_EQ(model().groups()[0].itemIDs, std::vector<std::string>{item.id});
    EXPECT_EQ(model().selectedFilter(), "all") << "a drop selects nothing";

    // Without this, toastText() would find the first drop's toast still there and pass whether or
    // not the second drop said anything.
    view().toasts().dismiss();
    dragFromTo(tileCentre(1), chipCentre(filter));
    EXPECT_EQ(toastText(), addedToast(item.name, "Work")) << "said again for an item the group holds";
    EXPECT_EQ(model().groups()[0].itemIDs.size(), 1U);

    // A second model over the same service stands in for a restart: it can know the group and its
    // item only from what was stored.
    const LauncherModel restarted(controller.service());
    ASSERT_EQ(restarted.groups().size(), 1U);
    EXPECT_EQ(restarted.groups()[0].name, "Work");
    EXPECT_EQ(restarted.groups()[0].itemIDs, std::vector<std::string>{item.id});
}

TEST_F(LauncherGroupChipsTest, AGroupChipTakesOnlyTheIDOfAKnownItemOnTheFirstLine)
{
    model().apply({bundles(3), {}, {}});
    model().createGroup("Work");
    const LauncherGroup group = model().groups()[0];
    const std::string filter = LauncherFilter::group(group.id);
    // createGroup() selected the empty group, for which filteredItems() would give no IDs to build
    // the payloads from.
    model().setSelectedFilter("all");
    showLauncher();
    const auto items = model().filteredItems();

    TextSource source;
    source.resize(120, 80);
    source.move(0, 0);
    // The window lies in the screen's corner and stays on top, so the press reaches it even where
    // the launcher's window covers the same place.
    source.setWindowFlag(Qt::WindowStaysOnTopHint);
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    const QPoint sourceCentre = source.mapToGlobal(source.rect().center());
    struct Case {
        const char* name;
        QString payload;
        std::vector<std::string> held;
    };
    // The order matters, because the group is not emptied between cases. The refused payloads come
    // first and leave it empty; the fourth adds the ID on its first line, cut at the line break,
    // and ignores the second. The fifth finds that ID already held, so the list stays at one
    // entry. In the second case a single trailing space is enough to make the line no known ID.
    const Case cases[] = {
        {"foreign text", QStringLiteral("Some text from elsewhere"), {}},
        {"an id with more after it on its line", QString::fromStdString(items[0].id + " "), {}},
        {"an id on the second line", QString::fromStdString("x\n" + items[0].id), {}},
        {"several ids: the first one", QString::fromStdString(items[2].id + "\r\n" + items[0].id), {items[2].id}},
        {"the same again", QString::fromStdString(items[2].id), {items[2].id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.payload = c.payload;
        dragFromTo(sourceCentre, chipCentre(filter));
        EXPECT_EQ(model().groups()[0].itemIDs, c.held);
        // Where no toast is expected the whole wait has to pass, so it is short; where one is
        // expected the long limit costs nothing, as the wait ends when the toast shows.
        EXPECT_EQ(toastText(c.held.empty() ? 300 : 3000).isEmpty(), c.held.empty());
        view().toasts().dismiss();
    }
    // Called directly, since a drag of plain text brings at least one string.
    EXPECT_FALSE(bar().dropItem({}, group)) << "no strings";
}

TEST_F(LauncherGroupChipsTest, NothingButAGroupChipTakesATile)
{
    model().apply({bundles(3), {}, {}});
    model().createGroup("Work");
    model().setSelectedFilter("all");
    showLauncher();
    // The fixed chips, the new-group button, the grid.
    for (const QPoint target : {chipCentre("all"), chipCentre("system"), chipCentre("+"), tileCentre(0)}) {
        dragFromTo(tileCentre(1), target);
        EXPECT_TRUE(model().groups()[0].itemIDs.empty());
        EXPECT_FALSE(view().toasts().toast().has_value());
        EXPECT_EQ(model().selectedFilter(), "all");
    }
    EXPECT_TRUE(controller.isShown());
    // Letting go over the new-group button ends a drag and is not a click, so no dialog may have
    // opened.
    EXPECT_EQ(view().findChild<QDialog*>(QStringLiteral("launcher.newGroupAlert")), nullptr);
}

TEST_F(LauncherGroupChipsTest, TheDropTargetStaysWithTheChipEnteredLast)
{
    model().createGroup("One");
    model().createGroup("Two");
    showLauncher();
    const LauncherGroup one = model().groups()[0];
    const LauncherGroup two = model().groups()[1];
    // Entering the next chip can be reported before leaving the last one. The target goes from One
    // to Two, the late exit of One is ignored because One is no longer the target, and only the
    // exit of Two clears it.
    bar().dropTargetChanged(true, one);
    bar().dropTargetChanged(true, two);
    bar().dropTargetChanged(false, one);
    EXPECT_EQ(bar().dropTargetGroupID(), two.id) << "the late exit of the first chip";
    bar().dropTargetChanged(false, two);
    EXPECT_FALSE(bar().dropTargetGroupID().has_value());
}

TEST_F(LauncherGroupChipsTest, ADragMarksAChipThatIsNotSelectedAndLeavesTheSelectedLook)
{
    model().createGroup("Other");
    model().createGroup("Shown");
    const LauncherGroup other = model().groups()[0];
    // Created last, so this is the selected group; Other has the plain look.
    const LauncherGroup shown = model().groups()[1];
    showLauncher();
    // A point in each chip's padding, left of its title.
    const auto fill = [&](const LauncherGroup& group) {
        const auto chips = bar().chips();
        const auto rects = bar().chipRects();
        for (std::size_t index = 0; index < chips.size(); ++index)
            if (chips[index].group && chips[index].group->id == group.id) {
                const QPoint point(static_cast<int>(rects[index].left()) + 8, static_cast<int>(rects[index].center().y()));
                // The row is rendered anew on each call, so the colour shows the state at that
                // moment.
                return bar().grab().toImage().pixelColor(point);
            }
        ADD_FAILURE() << "no chip";
        return QColor();
    };
    const QColor selected = fill(shown);
    const QColor plain = fill(other);
    bar().dropTargetChanged(true, shown);
    EXPECT_EQ(fill(shown), selected) << "the selected look stays under a drag";
    bar().dropTargetChanged(true, other);
    const QColor marked = fill(other);
    EXPECT_NE(marked, plain);
    // Blue minus red measures the tint apart from the brightness. A grey of (200, 200, 200) gives
    // 0, while a bluish (180, 195, 230) gives 50 and passes the margin of 20; a fill that merely
    // got darker would not.
    EXPECT_GT(marked.blue() - marked.red(), plain.blue() - plain.red() + 20) << "tinted with the accent";
    bar().dropTargetChanged(false, other);
    EXPECT_EQ(fill(other), plain);
}

TEST_F(LauncherGroupChipsTest, AGroupsMenuDeletesItAtOnceAndTheSelectedOnesDeletionReturnsToAll)
{
    model().apply({bundles(2), {}, {}});
    model().createGroup("Keep");
    model().createGroup("Shown");
    const LauncherGroup keep = model().groups()[0];
    const LauncherGroup shown = model().groups()[1];
    // The group to be deleted holds an item, so the test can show that deleting a group leaves its
    // items in the model.
    model().addItem(model().items()[0], keep);
    showLauncher();
    // Right-clicks the group's chip, waits for its menu and clicks the only entry. The assertions
    // inside leave just this lambda, so the waits after each call are what prove the deletion.
    const auto deleteFromMenu = [&](const LauncherGroup& group) {
        clickAt(chipCentre(LauncherFilter::group(group.id)), 3);
        QMenu* menu = nullptr;
        ASSERT_TRUE(handleEventsUntil([&] {
            menu = bar().findChild<QMenu*>(QStringLiteral("launcher.groupMenu"));
            return menu != nullptr && menu->isVisible();
        }));
        ASSERT_EQ(menu->actions().size(), 1);
        QAction* entry = menu->actions()[0];
        EXPECT_EQ(entry->objectName(), "launcher.groupDelete");
        // An action's geometry is in the menu's own coordinates, so it is mapped to the screen for
        // the real pointer.
        clickAt(menu->mapToGlobal(menu->actionGeometry(entry).center()));
    };

    ASSERT_EQ(model().selectedFilter(), LauncherFilter::group(shown.id));
    deleteFromMenu(keep);
    ASSERT_TRUE(handleEventsUntil([&] { return model().groups().size() == 1; }));
    EXPECT_EQ(model().selectedFilter(), LauncherFilter::group(shown.id)) << "another group's deletion keeps the selection";
    EXPECT_EQ(model().items().size(), 2U) << "the items stay";

    deleteFromMenu(shown);
    ASSERT_TRUE(handleEventsUntil([&] { return model().groups().empty(); }));
    EXPECT_EQ(model().selectedFilter(), "all");
    EXPECT_EQ(model().filteredItems().size(), 2U) << "the grid shows every item";
    EXPECT_EQ(bar().chips().size(), 3U);
    EXPECT_TRUE(LauncherModel(controller.service()).groups().empty()) << "the file says so at once";
}

TEST_F(LauncherGroupChipsTest, AGroupNamedWithAnAmpersandShowsAsTyped)
{
    model().createGroup("A&B");
    model().setSelectedFilter("all");
    showLauncher();
    const auto chips = bar().chips();
    ASSERT_EQ(chips.size(), 4U);
    EXPECT_EQ(chips[3].title, "A&B");
    const QFontMetricsF metrics(TessraFonts::system(LauncherFilterBar::kChipTextSize, QFont::Medium));
    const QRectF rect = bar().chipRects()[3];
    // The width is that of all three characters plus the padding on both sides. A title measured
    // without its ampersand would fall short by that character.
    EXPECT_NEAR(rect.width(), metrics.horizontalAdvance(QStringLiteral("A&B")) + 2 * LauncherFilterBar::kChipPadding, 0.5);

    // The ink of the title spans the whole "A&B", the ampersand drawn rather than taken as a shortcut.
    const QImage image = bar().grab().toImage();
    // Leaves 4 pixels on either side of the text and cuts 8 off the top and bottom, which keeps
    // the chip's edge out. The top left corner of what remains is free of text and gives the
    // ground colour.
    const QRect inner = rect.adjusted(LauncherFilterBar::kChipPadding - 4, 8, 4 - LauncherFilterBar::kChipPadding, -8).toRect();
    const QColor ground = image.pixelColor(inner.left(), inner.top());
    // Both limits start outside the image, so the first ink pixel sets the two of them. With no
    // ink at all the span comes out negative and the check below fails.
    int left = image.width();
    int right = -1;
    // Only pixels that differ clearly in lightness count as ink, which leaves out the faint edges
    // of smoothed letters.
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (std::abs(image.pixelColor(x, y).lightness() - ground.lightness()) > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The ink is a little narrower than the advance because of the space around the letters, hence
    // the tolerance.
    EXPECT_NEAR(right - left + 1, metrics.horizontalAdvance(QStringLiteral("A&B")), 4);

    clickAt(bar().mapToGlobal(rect.center().toPoint()), 3);
    QMenu* menu = nullptr;
    ASSERT_TRUE(handleEventsUntil([&] {
        menu = bar().findChild<QMenu*>(QStringLiteral("launcher.groupMenu"));
        return menu != nullptr && menu->isVisible();
    }));
    // In an action's text a single ampersand marks the shortcut letter and a doubled one is drawn
    // as itself. The entry therefore holds "A&&B", which is folded back to "A&B" before it is
    // compared.
    const QString entry = menu->actions()[0]->text();
    EXPECT_TRUE(QKeySequence::mnemonic(entry).isEmpty()) << "no shortcut letter";
    EXPECT_EQ(QString(entry).replace(QStringLiteral("&&"), QStringLiteral("&")),
              QString::fromStdString(PluginText::format("group.delete", LauncherPlugin::pluginID, {"A&B"})));
    // No entry was chosen, so the menu is still open and has to be closed by hand.
    menu->close();
}

TEST_F(LauncherGroupChipsTest, TheGroupChipsInEachLanguage)
{
    inEachLanguage([this](const std::string& language) {
        // Each language gets a new controller, so its view is built with that language's texts.
        // The service stays the same, and the groups stored in the previous round come back with
        // the new model.
        LauncherWindowController shell{controller.service()};
        shell.setReduceMotion([] { return true; });
        shell.setModel(std::make_unique<LauncherModel>(shell.service()));
        LauncherModel& launcher = *shell.model();
        // Goes over a copy, because deleteGroup() changes the model's own list during the loop.
        for (const auto& group : std::vector<LauncherGroup>(launcher.groups()))
            launcher.deleteGroup(group);
        launcher.apply({bundles(9), {}, {}});
        const bool english = language == "en";
        for (const char* name : {english ? "Work" : "工作", english ? "Games" : "游戏", "A&B"})
            launcher.createGroup(name);
        const auto groups = launcher.groups();
        // Six of the nine applications join the first group, so the grid under the selected chip
        // differs from the full one.
        for (int index = 0; index < 6; ++index)
            launcher.addItem(launcher.items()[static_cast<std::size_t>(index)], groups[0]);
        // The group created last would otherwise remain the selected one.
        launcher.setSelectedFilter(LauncherFilter::group(groups[0].id));
        shell.show();
        ASSERT_TRUE(handleEventsUntil([&] { return shell.isShown(); }));
        auto& row = *shell.view()->findChild<LauncherFilterBar*>(QStringLiteral("launcher.filterRow"));
        // Marked without a drag, so one picture holds a selected chip, a marked one and a plain
        // one. The wait that follows lets the row settle before it is captured.
        row.dropTargetChanged(true, groups[1]);
        QTest::qWait(400);
        saveScreenshot(*shell.window(), "launcher-groups");
        row.dropTargetChanged(false, groups[1]);
        shell.hide();
    });
}

} // namespace
} // namespace tessra::test
