/*
 * Runs the real main window and checks its behaviour as a window: which top-level windows appear,
 * its least size, its remembered place, the About panel and the quit shortcut. The fixture clears
 * the settings around each test and points the service address at the local machine, then
 * showWindow waits until the window is exposed and its model exists. The window manager applies
 * moves, sizes and activation in its own time, so the tests wait for the wanted state before they
 * compare.
 */
#include "Tessra/Shell/MainWindow.h"

#include "Tessra/Shell/AboutDialog.h"
#include "Tessra/Window/DetailView.h"
#include "Tessra/Window/RootView.h"
#include "Tessra/Window/SidebarFooter.h"
#include "Tessra/Window/SidebarView.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>

#include <set>

namespace tessra::test {
namespace {

/// The program's main window over its real services, on the test's data root; its
/// model finds no server, so its market stays empty at once.
class MainWindowTest : public WindowTest {
protected:
    // Cleared before and after the test: the window stores its place, and a place left behind
    // would stop a later window from being centred.
    MainWindowTest() { QSettings().clear(); }
    ~MainWindowTest() override { QSettings().clear(); }

    /// A main window, shown and with its model made.
    std::unique_ptr<MainWindow> showWindow()
    {
        auto window = std::make_unique<MainWindow>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The model is not there as soon as show returns, so a test that dereferences
        // rootView().model() has to wait for it first.
        EXPECT_TRUE(handleEventsUntil([&] { return window->rootView().model() != nullptr; }));
        return window;
    }

    // A member of the fixture, so the variable is set before a test body makes its window and
    // covers the whole of the test.
    ScopedEnvironmentVariable apiBase{"TESSRA_API_BASE", "http://127.0.0.1:9"};
};

/// Counts the top-level windows shown, by object name, but for `except`.
class WindowCounter final : public QObject {
public:
    // A filter on the application object sees the events of its widgets before they do, so windows
    // made deep inside the program are noticed without knowing them.
    explicit WindowCounter(const QWidget* except = nullptr) : m_except(except) { qApp->installEventFilter(this); }
    void setExcept(const QWidget* except) { m_except = except; }
    std::vector<std::string> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            // The cast is valid because isWidgetType was checked in the condition. Child widgets
            // get show events as well; isWindow leaves them out.
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget != m_except)
                shown.push_back(widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString() +
                                " " + std::to_string(widget->width()) + "x" + std::to_string(widget->height()));
        }
        // False lets the event go on to its receiver, so counting does not alter what the program
        // does.
        return false;
    }

private:
    const QWidget* m_except;
};

TEST_F(MainWindowTest, StartingAndSwitchingPagesMapsNoWindowButTheMainOne)
{
    // Installed before the main window is built, so a window flashed up by its constructor is
    // caught too.
    WindowCounter counter;
    auto window = std::make_unique<MainWindow>();
    // The exception can be named only once the window exists, and it must be named before show, or
    // the main window would count itself.
    counter.setExcept(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(handleEventsUntil([&] { return window->rootView().model() != nullptr; }));
    TessraAppModel& model = *window->rootView().model();
    using Page = TessraAppModel::Selection::Page;
    // The market comes first and last, so returning to a page that was already shown is covered as
    // well as the first visit.
    for (const Page page : {Page::market, Page::manager, Page::account, Page::home, Page::market})
        model.setSelection({page, {}});
    // A tool page is opened last. The wait after it has a condition that stays false, so it runs
    // for its full time and gives late windows a chance to appear.
    model.setSelection(TessraAppModel::Selection::tool(std::string(StorageCleanerPlugin::pluginID)));
    (void)handleEventsUntil([] { return false; }, 500);
    // The message is evaluated only if the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(counter.shown.empty()) << counter.shown.front();
}

TEST_F(MainWindowTest, AtItsMinimumSizeTheRootViewKeepsItsOwnMinimumBelowTheMenuBar)
{
    auto window = showWindow();
    window->resize(window->minimumSize());
    // The window manager decides when the new size takes effect, so the layout is not measured
    // before the window reports it.
    ASSERT_TRUE(handleEventsUntil([&] { return window->size() == window->minimumSize(); }));
    (void)handleEventsUntil([] { return false; }, 100);
    const RootView& root = window->rootView();
    // The menu bar takes its height out of the window, so the window's minimum has to exceed the
    // root view's by that much for this to hold.
    EXPECT_GE(root.height(), RootView::kMinimumSize.height());
    EXPECT_GE(root.width(), RootView::kMinimumSize.width());
    // Makes sure there is a menu bar taking up room; without one the height check above would show
    // little.
    EXPECT_GT(window->menuBar()->height(), 0);
    const auto* footer = root.findChild<SidebarFooter*>();
    ASSERT_NE(footer, nullptr);
    const QRect inRoot = rectIn(*footer, root);
    EXPECT_LE(inRoot.bottom(), root.rect().bottom()) << "the footer's second line is shown whole";
    EXPECT_GE(footer->height(), footer->sizeHint().height());
}

TEST_F(MainWindowTest, TheWindowComesBackWhereTheUserLeftItAndCentresOnlyTheFirstTime)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // An offset from the screen's corner that lies away from the centre, so a restored window
    // cannot be mistaken for a centred one.
    const QPoint placed = screen.topLeft() + QPoint(90, 60);
    {
        // The inner block destroys the first window before the second is built, so the place can
        // reach the second only through what was stored.
        auto first = showWindow();
        // Two pixels are allowed for, because halving odd widths and the window frame can shift
        // the centre slightly.
        EXPECT_LE((first->geometry().center() - screen.center()).manhattanLength(), 2) << "centred the first time";
        first->move(placed);
        ASSERT_TRUE(handleEventsUntil([&] { return first->pos() == placed; }));
        first->close();
    }
    MainWindow again;
    // The place must be set by the constructor, before the window is shown; the later wait checks
    // that the window manager keeps it.
    EXPECT_EQ(again.pos(), placed);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_TRUE(handleEventsUntil([&] { return again.pos() == placed; })) << again.pos().x() << "," << again.pos().y();
}

TEST_F(MainWindowTest, TheAboutPanelShowsItsTitleTheVersionAndAClosingButton)
{
    inEachLanguage([this](const std::string& language) {
        SCOPED_TRACE(language);
        auto window = showWindow();
        window->showAboutPanel();
        AboutDialog* panel = window->aboutDialog();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Room for the title beside the window manager's buttons.
        const int title = panel->fontMetrics().horizontalAdvance(panel->windowTitle());
        // The title is measured in the panel's own font and 160 pixels are added to it, so the
        // least width follows the language.
        EXPECT_GE(panel->width(), title + 160);
        const auto* version = panel->findChild<QLabel*>(QStringLiteral("aboutVersion"));
        ASSERT_NE(version, nullptr);
        const std::string build = std::to_string(TessraBuildInfo::bundleBuild());
        // The two languages differ in more than the word: the Chinese text puts the build number
        // in full-width parentheses without a space.
        const std::string expected = language == "en"
            ? "Version " + std::string(TessraBuildInfo::bundleVersion()) + " (" + build + ")"
            : "版本 " + std::string(TessraBuildInfo::bundleVersion()) + "（" + build + "）";
        EXPECT_EQ(version->text().toStdString(), expected);
        EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        auto* close = panel->findChild<QAbstractButton*>(QStringLiteral("aboutCloseButton"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text().toStdString(), L10n::string("action.close"));
        EXPECT_TRUE(panel->rect().contains(close->geometry())) << "the whole panel is shown";
        saveScreenshot(*panel, "about-panel");
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        // The pointer is cleared once the panel is gone, which may take a turn of the event loop,
        // hence the wait.
        EXPECT_TRUE(handleEventsUntil([&] { return window->aboutDialog() == nullptr; }));
    });
}

TEST_F(MainWindowTest, TheQuitShortcutWorksWhileASheetOrTheAboutPanelIsOpen)
{
    auto window = showWindow();
    // One spy serves both halves of the test, so the counts add up: 1 after the sheet and 2 after
    // the About panel.
    QSignalSpy quits(window.get(), &MainWindow::quitRequested);
    // A window-modal sheet of a page, as the model's sheets and the pages' dialogs are.
    auto* sheet = new QDialog(&window->rootView());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->resize(300, 200);
    // open() returns at once, where exec() would hold the test in a loop of its own.
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    // Sent to the sheet's own native window, as a key typed there would be. Sending it to the main
    // window would not show that the shortcut works over a modal sheet.
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits.count(), 1) << "Ctrl+Q in a sheet";
    // Closed before the About panel opens, since a window-modal sheet blocks input to the window
    // it belongs to.
    sheet->reject();

    window->showAboutPanel();
    AboutDialog* panel = window->aboutDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QTest::keyClick(panel->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits.count(), 2) << "Ctrl+Q in the About panel";
}

} // namespace
} // namespace tessra::test
