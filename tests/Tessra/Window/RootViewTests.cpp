/*
 * Drives the main window over fake services and checks that sidebar, detail page, sheets and
 * footer follow the model, and that user actions write back to it. A test sets `seed` and the
 * staged shell before the root view is made, since the model is built from them, then waits for
 * the start-up task and acts through clicks, model setters or posted notifications. Tests that
 * loop over cases destroy the window after each one and build the next from a new seed. Where an
 * effect may arrive later, they run the event loop until it shows.
 */
#include "tests/Tessra/Window/RootViewFixture.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "TessraCore/Foundation/L10n.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

namespace tessra::test {
namespace {

using Page = TessraAppModel::Selection::Page;

// Looks the text up by key, so expectations hold in whichever language is active.
QString localized(std::string_view key)
{
    return QString::fromStdString(L10n::string(key));
}

/// Records how many tool rows the sidebar held when it was first painted.
class FirstPaintProbe final : public QObject {
public:
    // Empty until the first paint and fixed from then on, so an empty sidebar (0) can be told from
    // one not painted yet.
    std::optional<std::size_t> toolRowsAtFirstPaint;

    void watch(SidebarView* sidebar)
    {
        m_sidebar = sidebar;
        // Qt drops a filter object from the watched object when the filter is destroyed, so a
        // probe on the test's stack may go before the sidebar does.
        sidebar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter sees the event before its receiver does, so the count is taken before the
        // sidebar handles its first paint. Later paints leave the recorded value alone.
        if (event->type() == QEvent::Paint && watched == m_sidebar && !toolRowsAtFirstPaint)
            toolRowsAtFirstPaint = m_sidebar->toolRows().size();
        // False passes the event on; true would swallow it and the sidebar would not paint.
        return false;
    }

private:
    SidebarView* m_sidebar = nullptr;
};

AccountUser user(std::string email, std::string displayName)
{
    AccountUser made;
    made.id = "u-" + email;
    made.email = std::move(email);
    made.displayName = std::move(displayName);
    return made;
}

PluginUpdate updateOf(std::string id)
{
    PluginUpdate made;
    made.id = std::move(id);
    made.currentVersion = "1.0.0";
    made.latestVersion = "1.1.0";
    return made;
}

TEST_F(RootViewTest, SidebarListsTheFixedPagesThenTheToolsInTheRegistrysOrder)
{
    RootView& view = showAndSettle();

    const std::vector<std::pair<QString, QString>> fixed{{"home", localized("sidebar.home")},
                                                         {"market", localized("sidebar.market")},
                                                         {"manager", localized("sidebar.manager")},
                                                         {"account", localized("sidebar.account.login")}};
    // Starts below zero so that a first row at the very top, y = 0, still counts as further down.
    int previousTop = -1;
    for (const auto& [name, title] : fixed) {
        SidebarRow* fixedRow = row(name);
        ASSERT_NE(fixedRow, nullptr) << name.toStdString();
        EXPECT_EQ(fixedRow->title(), title);
        // Positions are taken in the root view's coordinates, which makes them comparable whatever
        // parent widget a row sits in.
        const int top = fixedRow->mapTo(&view, QPoint()).y();
        EXPECT_GT(top, previousTop) << name.toStdString() << " is out of order";
        previousTop = top;
    }
    EXPECT_EQ(toolRowTitles(), (std::vector<std::string>{"Notes", "Tasks"}));
    // `previousTop` now holds the top of the account row, the last fixed one, so the first tool
    // has to start below it.
    EXPECT_GT(view.sidebar()->toolRows().front()->mapTo(&view, QPoint()).y(), previousTop);
    EXPECT_TRUE(view.sidebar()->findChild<QWidget*>(QStringLiteral("sidebarToolsEmpty"))->isHidden());
    // The symbol of an entry without an icon.
    EXPECT_EQ(row(QStringLiteral("tool.") + kTasksID)->findChild<TessraSymbolView*>()->systemName(),
              QStringLiteral("puzzlepiece.extension"));
}

TEST_F(RootViewTest, TheFirstPaintedSidebarAlreadyHoldsTheInstalledTools)
{
    // The probe has to be attached before the first paint, so this test makes the root view and
    // connects to `modelReady` before showing it, instead of calling `showAndSettle`, which would
    // return too late.
    FirstPaintProbe probe;
    makeRoot();
    // The columns are built in the show event, before anything is painted.
    QObject::connect(root, &RootView::modelReady, root, [&] { probe.watch(root->sidebar()); });
    showInWindow(root);
    ASSERT_TRUE(handleEventsUntil([&] { return probe.toolRowsAtFirstPaint.has_value(); }));
    // Two is the number of navigation entries in the default seed, Notes and Tasks. A sidebar
    // filled only after its first paint would record 0.
    EXPECT_EQ(probe.toolRowsAtFirstPaint, std::optional<std::size_t>(2));
}

TEST_F(RootViewTest, AToolRowShowsItsCachedIconElseItsSymbol)
{
    QImage square(32, 32, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it is filled before being encoded.
    square.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");
    // A picture over the kit's side limit, and a vector picture, come from no trusted place.
    QImage huge(PluginIconView::kMaximumSide + 1, 1, QImage::Format_ARGB32);
    // One pixel too wide but only one pixel high: the encoded picture stays small, and its side
    // length is what sets it apart from the valid one.
    huge.fill(Qt::red);
    QByteArray hugePNG;
    QBuffer hugeBuffer(&hugePNG);
    hugeBuffer.open(QIODevice::WriteOnly);
    huge.save(&hugeBuffer, "PNG");
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                            "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>";
    struct Case {
        const char* name;
        std::optional<std::string> iconData;
        bool showsImage;
    };
    const Case cases[] = {
        {"an image that decodes", png.toStdString(), true},
        {"bytes that are no image", "not an image", false},
        {"a picture larger than the kit decodes", hugePNG.toStdString(), false},
        {"a vector picture", svg, false},
        {"no icon at all", std::nullopt, false},
    };
    for (const Case& test : cases) {
        seed = [&test](FakeServices& fake) {
            fake.setNavigationEntries({fakeNavigationEntry(kNotesID, "Notes", "doc.text")});
            fake.setCatalog({fakeCatalogEntry(kNotesID, "Notes")});
            // With no icon data the fake's icon is left unset, which is a different case from
            // setting bytes that do not decode.
            if (test.iconData)
                fake.setIcon(kNotesID, *test.iconData);
        };
        showAndSettle();
        // The start-up refresh fetched the catalogue's icons; the entry names a symbol too.
        SidebarRow* notes = row(QStringLiteral("tool.") + kNotesID);
        // Image and symbol exclude each other: the symbol is hidden exactly when the image shows,
        // so a refused picture must leave the symbol and not a blank space.
        EXPECT_EQ(notes->showsImage(), test.showsImage) << test.name;
        EXPECT_EQ(notes->findChild<TessraSymbolView*>()->isHidden(), test.showsImage) << test.name;
        destroyWindows();
    }
}

TEST_F(RootViewTest, BadgesCountUpdatesOnlyWhenThereAreSomeAndInstalledAlways)
{
    struct Case {
        int updates;
        int installed;
        std::optional<QString> marketBadge;
        QString managerBadge;
    };
    // With nothing to count the market badge disappears while the manager badge reads "0". In the
    // second case three updates meet two installed plug-ins, so "cn.example.p2" has an update
    // without being installed; the market badge is still expected to read "3", the number of
    // updates reported.
    const Case cases[] = {{0, 0, std::nullopt, "0"}, {3, 2, "3", "2"}, {1, 5, "1", "5"}};
    for (const Case& test : cases) {
        seed = [test](FakeServices& fake) {
            std::vector<PluginInstallation> installed;
            std::vector<PluginUpdate> updates;
            for (int index = 0; index < test.installed; ++index)
                installed.push_back(fakeInstallation("cn.example.p" + std::to_string(index), "P" + std::to_string(index)));
            for (int index = 0; index < test.updates; ++index)
                updates.push_back(updateOf("cn.example.p" + std::to_string(index)));
            fake.setInstalled(installed);
            fake.setUpdates(updates);
        };
        showAndSettle();
        auto* marketBadge = row("market")->findChild<QLabel*>(QStringLiteral("sidebarBadge"));
        auto* managerBadge = row("manager")->findChild<QLabel*>(QStringLiteral("sidebarBadge"));
        // `isHidden` reads the widget's own hidden flag, so the result does not depend on whether
        // its parents are on screen.
        EXPECT_EQ(!marketBadge->isHidden(), test.marketBadge.has_value()) << test.updates << " updates";
        if (test.marketBadge) {
            EXPECT_EQ(marketBadge->text(), *test.marketBadge);
        }
        EXPECT_FALSE(managerBadge->isHidden());
        EXPECT_EQ(managerBadge->text(), test.managerBadge);
        // With no entries the tools section holds only its caption.
        EXPECT_EQ(root->sidebar()->findChild<QWidget*>(QStringLiteral("sidebarToolsEmpty"))->isHidden(), false);
        destroyWindows();
    }
}

TEST_F(RootViewTest, AccountRowNamesTheUserByDisplayNameElseEmailElseSignIn)
{
    struct Case {
        std::optional<AccountUser> user;
        QString title;
    };
    // One case for each step of the fallback: a display name wins, an empty one gives way to the
    // address, and no user at all gives the sign-in text.
    const Case cases[] = {
        {user("ada@example.cn", "Ada"), "Ada"},
        {user("bo@example.cn", ""), "bo@example.cn"},
        {std::nullopt, localized("sidebar.account.login")},
    };
    for (const Case& test : cases) {
        seed = [&test](FakeServices& fake) { fake.setUser(test.user); };
        showAndSettle();
        EXPECT_EQ(row("account")->title(), test.title);
        destroyWindows();
    }
}

TEST_F(RootViewTest, RowsWriteTheSelectionAndTheDetailShowsItsPage)
{
    RootView& view = showAndSettle();
    EXPECT_EQ(model().selection().page, Page::home);
    EXPECT_EQ(pageTitle(), localized("sidebar.home"));
    EXPECT_TRUE(row("home")->isSelected());

    QTest::mouseClick(row("market"), Qt::LeftButton);
    EXPECT_EQ(model().selection().page, Page::market);
    EXPECT_EQ(pageTitle(), localized("sidebar.market"));

    QTest::mouseClick(row(QStringLiteral("tool.") + kNotesID), Qt::LeftButton);
    EXPECT_EQ(model().selection(), TessraAppModel::Selection::tool(kNotesID));
    EXPECT_EQ(pageTitle(), QStringLiteral("Notes"));
    // A QPointer turns null when the page is deleted, which lets the test see below that the page
    // is really gone and not merely hidden.
    const QPointer<QWidget> notesPage = view.detail()->page();
    // Checks the rows that must be unselected too, so a highlight left on a second tool would
    // fail.
    for (SidebarRow* toolRow : view.sidebar()->toolRows())
        EXPECT_EQ(toolRow->isSelected(), toolRow == row(QStringLiteral("tool.") + kNotesID));
    EXPECT_FALSE(row("market")->isSelected());

    // Another tool builds a new page; the highlight follows the model from any path.
    model().setSelection(TessraAppModel::Selection::tool(kTasksID));
    EXPECT_EQ(pageTitle(), QStringLiteral("Tasks"));
    EXPECT_TRUE(row(QStringLiteral("tool.") + kTasksID)->isSelected());
    // The page may be deleted from the event loop rather than inside `setSelection`, so the test
    // runs events until the pointer clears.
    EXPECT_TRUE(handleEventsUntil([&] { return notesPage.isNull(); })) << "the old tool page is dropped";

    QTest::mouseClick(row("account"), Qt::LeftButton);
    EXPECT_EQ(pageTitle(), localized("sidebar.account"));
    QTest::mouseClick(row("manager"), Qt::LeftButton);
    EXPECT_EQ(pageTitle(), localized("sidebar.manager"));
}

TEST_F(RootViewOnPrivateServerTest, ARowClickedThroughTheXServerSelectsItsPage)
{
    RootView& view = showAndSettle();
    SidebarRow* market = row("market");
    // Unlike `QTest::mouseClick`, which hands events straight to the widget, this click travels
    // through the X server and reaches the application as a queued event; the selection therefore
    // has to be awaited.
    ASSERT_TRUE(xdotoolClick(*market));
    EXPECT_TRUE(handleEventsUntil([&] { return model().selection().page == Page::market; }, 5000));
    EXPECT_EQ(view.detail()->page() != nullptr, true);
}

TEST_F(RootViewTest, ARegistryChangePostedOnAWorkerAddsAToolRow)
{
    showAndSettle();
    // The fakes are changed before the notification is posted, because the notification carries
    // only a name and the new state has to be read from the services. The rows are checked against
    // the navigation entries and the manager badge against the installed list, so both are
    // updated.
    services->setNavigationEntries({fakeNavigationEntry(kNotesID, "Notes"), fakeNavigationEntry(kTasksID, "Tasks"),
                                    fakeNavigationEntry("cn.example.clock", "Clock")});
    services->setInstalled({fakeInstallation(kNotesID, "Notes"), fakeInstallation(kTasksID, "Tasks"),
                            fakeInstallation("cn.example.clock", "Clock")});
    postOnWorker(PluginRegistry::didChangeNotification);

    // `postOnWorker` has joined its thread by now, but the row may be added from this thread's
    // event loop, so the test waits for the third one.
    EXPECT_TRUE(handleEventsUntil([&] { return toolRowTitles().size() == 3; }));
    EXPECT_EQ(toolRowTitles(), (std::vector<std::string>{"Notes", "Tasks", "Clock"}));
    EXPECT_EQ(row("manager")->findChild<QLabel*>(QStringLiteral("sidebarBadge"))->text(), QStringLiteral("3"));
    // Nothing else of the model moved.
    EXPECT_EQ(model().selection().page, Page::home);
}

TEST_F(RootViewTest, ADeepLinkSelectsTheMarketAndOpensTheInstallSheet)
{
    showAndSettle();
    // The id must be in the slot before the notification goes out, since the notification itself
    // does not carry it.
    shell.pendingDeepLink = kNotesID;
    postOnWorker(RootView::deepLinkNotification);

    ASSERT_TRUE(handleEventsUntil([&] { return model().installRequest().has_value(); }));
    EXPECT_EQ(model().selection().page, Page::market);
    EXPECT_EQ(model().installRequest()->id, kNotesID);
    EXPECT_FALSE(shell.pendingDeepLink.has_value()) << "the slot is taken and cleared";
    ASSERT_NE(root->installSheet()->sheet(), nullptr);
    EXPECT_EQ(root->installSheet()->sheet()->objectName(), QStringLiteral("installSheet"));

    // A second notification with no id pending changes nothing.
    model().setSelection({Page::home, {}});
    // The first link emptied the slot, so the hook now returns no id and the selection must stay
    // on home.
    NotificationCenter::defaultCenter().post(std::string(RootView::deepLinkNotification));
    // Gives a queued handler the chance to run; without this the next check could pass before
    // anything had reacted.
    QApplication::processEvents();
    EXPECT_EQ(model().selection().page, Page::home);
}

TEST_F(RootViewTest, TheStartUpTaskRefreshesReloadsTheAccountChecksThenTakesThePendingLink)
{
    showAndSettle();
    // The hooks append to `calls` as they run, so comparing the whole vector checks their order
    // and also that none ran twice.
    EXPECT_EQ(shell.calls,
              (std::vector<std::string>{"refreshAccount", "checkForAppUpdate(false)", "takePendingDeepLink"}));
    // The hook stores true only if the model is no longer refreshing and has asked the services
    // for updates exactly once by then.
    EXPECT_EQ(shell.refreshEndedBeforeAccount, std::optional(true)) << "the refresh ended before the account reload";
    EXPECT_EQ(services->count("refreshAll"), 0) << "the start-up refresh is not forced";
    EXPECT_FALSE(model().installRequest().has_value());
}

TEST_F(RootViewTest, ALinkPendingAtStartUpOpensTheInstallSheetExactlyOnce)
{
    struct Case {
        const char* name;
        bool notificationDuringStartup;
    };
    for (const Case test : {Case{"taken by the start-up task", false}, Case{"taken by the notification", true}}) {
        // Clears the calls and flags left by the case before. The hooks hold the address of
        // `shell`, so it is assigned in place.
        shell = {};
        shell.pendingDeepLink = kNotesID;
        int requests = 0;
        // Shown without settling, so that the second case can post its notification while the
        // start-up task is still pending.
        show();
        // Counts only changes that set a request; a change that clears it does not count as an
        // opening.
        QObject::connect(&model(), &TessraAppModel::installRequestChanged, [&] {
            if (model().installRequest())
                ++requests;
        });
        if (test.notificationDuringStartup)
            NotificationCenter::defaultCenter().post(std::string(RootView::deepLinkNotification));
        bool finished = false;
        QObject::connect(root, &RootView::startupFinished, [&finished] { finished = true; });
        // Waits for both events, because the link may be taken by the start-up task or by the
        // notification, and so before or after the task ends.
        ASSERT_TRUE(handleEventsUntil([&] { return finished && model().installRequest().has_value(); })) << test.name;
        // The condition is never true, so events simply run for the whole interval; a second
        // opening would have time to raise the count to 2.
        handleEventsUntil([] { return false; }, 200);
        EXPECT_EQ(requests, 1) << test.name;
        EXPECT_EQ(model().installRequest()->id, kNotesID) << test.name;
        destroyWindows();
    }
}

TEST_F(RootViewTest, ANewRequestReplacesTheSheetAndTheOlderSheetClosingKeepsIt)
{
    showAndSettle();
    SheetSlot& install = *root->installSheet();
    model().setInstallRequest(TessraAppModel::InstallRequest{kNotesID});
    // The older sheet may be deleted once it is replaced, so it is held in a QPointer that can be
    // tested afterwards.
    const QPointer<QDialog> first = install.sheet();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());

    model().setInstallRequest(TessraAppModel::InstallRequest{kTasksID});
    const QPointer<QDialog> second = install.sheet();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Deleted and merely hidden both count as closed, so the test does not depend on when the
    // dialog is freed.
    EXPECT_TRUE(first.isNull() || !first->isVisible()) << "the older sheet was closed";
    // Lets late signals from the older sheet arrive. If its closing cleared the request without
    // checking whose it was, the Tasks request would be lost here.
    handleEventsUntil([] { return false; }, 100);
    ASSERT_TRUE(model().installRequest().has_value()) << "the older sheet's closing cleared the newer request";
    EXPECT_EQ(model().installRequest()->id, kTasksID);

    // Escape closes the sheet and clears the member, so the same request can open it again.
    QTest::keyClick(second.data(), Qt::Key_Escape);
    // The member has to be empty before the same request is set again; otherwise the new value
    // would equal the old one and there would be no change to react to.
    EXPECT_TRUE(handleEventsUntil([&] { return !model().installRequest().has_value(); }));
    EXPECT_EQ(install.sheet(), nullptr);
    model().setInstallRequest(TessraAppModel::InstallRequest{kTasksID});
    EXPECT_NE(install.sheet(), nullptr);
}

TEST_F(RootViewTest, EachSheetClosesIntoItsOwnMember)
{
    showAndSettle();
    const PluginInstallation notes = fakeInstallation(kNotesID, "Notes");
    TessraAppModel::PermissionRequest first;
    first.id = Uuid::random();
    first.pluginID = kNotesID;
    first.name = "Notes";
    // Copies plug-in and name and then replaces only the id, so the id alone tells the two
    // requests apart.
    TessraAppModel::PermissionRequest second = first;
    second.id = Uuid::random();

    model().setPermissionRequest(first);
    const QPointer<QDialog> firstSheet = root->permissionSheet()->sheet();
    ASSERT_NE(firstSheet, nullptr);
    // Another request of the same plug-in is another sheet.
    model().setPermissionRequest(second);
    // If the first sheet has been deleted already, `data()` is null and the check then requires
    // that a sheet exists, which the next statement relies on.
    EXPECT_NE(root->permissionSheet()->sheet(), firstSheet.data());
    root->permissionSheet()->sheet()->reject();
    EXPECT_TRUE(handleEventsUntil([&] { return !model().permissionRequest().has_value(); }));

    model().setLogPlugin(notes);
    ASSERT_NE(root->logsSheet()->sheet(), nullptr);
    // Accepting must clear the member just as rejecting did for the permission sheet.
    root->logsSheet()->sheet()->accept();
    EXPECT_TRUE(handleEventsUntil([&] { return !model().logPlugin().has_value(); }));
    // A sheet closed because its member was cleared elsewhere clears nothing newer.
    model().setLogPlugin(notes);
    model().setLogPlugin(std::nullopt);
    // Read without running events first: the slot has to be empty as soon as the member is
    // cleared.
    EXPECT_EQ(root->logsSheet()->sheet(), nullptr);
}

TEST_F(RootViewTest, TheFooterChecksForAnUpdateUntilOneIsKnownThenOpensTheUpdateSheet)
{
    showAndSettle();
    SidebarFooter* footer = root->sidebar()->footer();
    EXPECT_FALSE(footer->showsUpdateDot());
    EXPECT_EQ(footer->toolTip(), localized("appUpdate.check"));
    QTest::mouseClick(footer, Qt::LeftButton);
    // The start-up task already left its own "checkForAppUpdate(false)" in the list, so the last
    // entry is the one to look at; true marks a check the user asked for.
    EXPECT_EQ(shell.calls.back(), "checkForAppUpdate(true)");
    EXPECT_EQ(root->appUpdateSheet()->sheet(), nullptr);

    shell.checking = true;
    // Changing the staged flags notifies nobody. This call makes the footer read them again, so it
    // has to follow each change.
    root->appUpdateStateChanged();
    EXPECT_TRUE(footer->showsSpinner());
    shell.checking = false;
    shell.updateAvailable = true;
    root->appUpdateStateChanged();
    EXPECT_FALSE(footer->showsSpinner());
    EXPECT_TRUE(footer->showsUpdateDot());
    EXPECT_EQ(footer->toolTip(), localized("appUpdate.availableShort"));

    // The same click now has another meaning, so the number of calls is kept to show that no
    // further check was started.
    const std::size_t callsBefore = shell.calls.size();
    QTest::mouseClick(footer, Qt::LeftButton);
    EXPECT_EQ(shell.calls.size(), callsBefore) << "no second check once an update is known";
    EXPECT_TRUE(shell.updateSheetShown);
    ASSERT_NE(root->appUpdateSheet()->sheet(), nullptr);
    root->appUpdateSheet()->sheet()->reject();
    // Closing the sheet must write false back through the `setShowsAppUpdateSheet` hook; a flag
    // left true would still ask for an open sheet.
    EXPECT_TRUE(handleEventsUntil([&] { return !shell.updateSheetShown; }));
}

TEST_F(RootViewTest, ToolTitlesFromPlugInsAreShownAsPlainText)
{
    // Read as rich text, this would show a bold "x" and try to load a local file; as plain text
    // the tags stay visible.
    const std::string markup = "<b>x</b><img src=\"file:///etc/hosts\">";
    seed = [&](FakeServices& fake) {
        fake.setNavigationEntries({fakeNavigationEntry(kNotesID, markup)});
        fake.setUser(user("e@example.cn", markup));
    };
    showAndSettle();
    EXPECT_EQ(toolRowTitles(), std::vector<std::string>{markup});
    EXPECT_EQ(row("account")->title().toStdString(), markup);
    model().setSelection(TessraAppModel::Selection::tool(kNotesID));
    EXPECT_EQ(pageTitle().toStdString(), markup);
    for (auto* label : window().findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            // Comparing strings is not enough, because `text()` returns the markup unchanged in
            // either mode. A QLabel's default format guesses from the content and would render
            // these tags, so each visible label with text must have plain text set explicitly.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
}

TEST_F(RootViewTest, TheWindowKeepsItsMinimumSizeAndTheSidebarItsWidths)
{
    RootView& view = showAndSettle();
    EXPECT_EQ(view.minimumSize(), QSize(1080, 700));
    // The minimum has to reach the top-level window as well, or the window could be made narrower
    // than its content allows. At least 1080 is asked for, since the window may add to it.
    EXPECT_GE(window().minimumSizeHint().width(), 1080);
    EXPECT_EQ(view.sidebar()->width(), RootView::kSidebarIdealWidth);
    EXPECT_EQ(view.sidebar()->minimumWidth(), 230);
    EXPECT_EQ(view.sidebar()->maximumWidth(), 310);
    // Dragging the divider stays within the sidebar's widths.
    view.splitView()->setSizes({500, 700});
    // The 500 asked for is cut to the maximum of 310, and the 100 asked for below is raised to the
    // minimum of 230.
    EXPECT_EQ(view.sidebar()->width(), 310);
    view.splitView()->setSizes({100, 1100});
    EXPECT_EQ(view.sidebar()->width(), 230);
}

TEST_F(RootViewTest, ScreenshotOfTheWindow)
{
    // The window is built anew for each language, so its texts are looked up while that language
    // is active.
    inEachLanguage([&](const std::string&) {
        seed = [](FakeServices& fake) {
            fake.setInstalled({fakeInstallation(kNotesID, "Notes"), fakeInstallation(kTasksID, "Tasks"),
                               fakeInstallation("cn.example.clock", "Clock")});
            fake.setNavigationEntries({fakeNavigationEntry(kNotesID, "Notes", "doc.text"),
                                       fakeNavigationEntry(kTasksID, "Tasks"),
                                       fakeNavigationEntry("cn.example.clock", "Clock", "clock")});
            fake.setUpdates({updateOf(kTasksID)});
        };
        showAndSettle();
        // Raised after settling and before the wait, so that the toast can be part of the picture.
        model().toasts().success(QStringLiteral("Notes 1.0.0"), 30);
        // Nothing is awaited here; events just run for a while so that pending layout and painting
        // can finish before the picture is taken.
        handleEventsUntil([] { return false; }, 400);
        EXPECT_FALSE(saveScreenshot(window(), "root-view").isEmpty());
        destroyWindows();
    });
}

} // namespace
} // namespace tessra::test
