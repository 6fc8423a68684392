/*
 * Checks the root view with the hooks, pages and sheets of StandardWindowContent, while the model
 * runs over in-memory fake services. A test sets `seed` if it needs other data, calls
 * showStandard(), then clicks sidebar rows or changes the model and looks at the page, sheet,
 * footer or toast that results. Checks made right after a click or a setter expect the window to
 * react at once; handleEventsUntil() marks the results that may need the event loop first.
 */
#include "tests/Tessra/Window/RootViewFixture.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "Tessra/Pages/Account/AccountPage.h"
#include "Tessra/Pages/Common/CategorySymbol.h"
#include "Tessra/Pages/Home/HomePage.h"
#include "Tessra/Pages/Home/HomeToolTile.h"
#include "Tessra/Pages/Manager/ManagerPage.h"
#include "Tessra/Pages/Market/InstallSheet.h"
#include "Tessra/Pages/Market/MarketEntryGrid.h"
#include "Tessra/Pages/Market/MarketPage.h"
#include "Tessra/Pages/Market/MarketPluginView.h"
#include "Tessra/Pages/Market/PermissionSheet.h"
#include "Tessra/Pages/Tool/LogsSheet.h"
#include "Tessra/Pages/Tool/ToolPage.h"
#include "Tessra/Pages/Update/AppUpdateSheet.h"
#include "Tessra/Shell/PendingDeepLink.h"
#include "Tessra/Window/StandardWindowContent.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

using Page = TessraAppModel::Selection::Page;

/// The root view as the program's window makes it (its hooks, pages and sheets) over the
/// fake model.
class StandardWindowContentTest : public RootViewTest {
protected:
    // The pending link is static state that outlives a test. It is emptied before and after, so
    // that a link left by one test cannot open an install sheet in the next.
    StandardWindowContentTest() { static_cast<void>(PendingDeepLink::take()); }
    ~StandardWindowContentTest() override { static_cast<void>(PendingDeepLink::take()); }

    // Builds the root view, shows it and returns once start-up has ended. The factory reads `seed`
    // when it runs, so a test must assign `seed` before this call; it also sets `services` to the
    // fake that belongs to the new model.
    RootView& showStandard()
    {
        root = new RootView(
            [this] {
                FakeModel made = makeModel(seed);
                services = made.services;
                return std::move(made.model);
            },
            StandardWindowContent::hooks(), StandardWindowContent::pages(), StandardWindowContent::sheets());
        bool finished = false;
        // Connected before the window is shown, so that a start-up that ends early is not missed.
        QObject::connect(root, &RootView::startupFinished, [&finished] { finished = true; });
        showInWindow(root);
        EXPECT_TRUE(handleEventsUntil([&] { return finished; })) << "the start-up task never ended";
        return *root;
    }
};

TEST_F(StandardWindowContentTest, EachRowOpensItsRealPage)
{
    showStandard();
    struct Case {
        QString row;
        std::function<bool(QWidget*)> isPage;
    };
    // Home comes last on purpose of the check: by then the manager page is showing, so finding a
    // HomePage proves that the click replaced it. The casts give null for a page of another type.
    const Case cases[] = {
        {QStringLiteral("market"), [](QWidget* page) { return qobject_cast<MarketPage*>(page) != nullptr; }},
        {QStringLiteral("account"), [](QWidget* page) { return qobject_cast<AccountPage*>(page) != nullptr; }},
        {QStringLiteral("tool.") + kNotesID, [](QWidget* page) { return qobject_cast<ToolPage*>(page) != nullptr; }},
        {QStringLiteral("manager"), [](QWidget* page) { return qobject_cast<ManagerPage*>(page) != nullptr; }},
        {QStringLiteral("home"), [](QWidget* page) { return qobject_cast<HomePage*>(page) != nullptr; }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.row.toStdString());
        // A missing row ends the test here, before the click would use a null widget. The trace
        // names the row that failed.
        ASSERT_NE(row(item.row), nullptr);
        QTest::mouseClick(row(item.row), Qt::LeftButton);
        EXPECT_TRUE(item.isPage(root->detail()->page()));
    }
}

TEST_F(StandardWindowContentTest, TheMarketKeepsTheChosenLayoutWhenTheUserComesBack)
{
    showStandard();
    QTest::mouseClick(row(QStringLiteral("market")), Qt::LeftButton);
    auto* market = qobject_cast<MarketPage*>(root->detail()->page());
    ASSERT_NE(market, nullptr);
    // Grid is the starting layout, so the list seen at the end must come from the click below and
    // not from a default.
    EXPECT_EQ(market->marketLayout(), MarketPage::Layout::grid) << "the grid the first time";
    auto* list = market->findChild<QAbstractButton*>(QStringLiteral("segment-1"));
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rect().center());
    ASSERT_EQ(market->marketLayout(), MarketPage::Layout::list);

    QTest::mouseClick(row(QStringLiteral("home")), Qt::LeftButton);
    // The market page has to be gone in between; otherwise the last checks would look at the same
    // page object and prove nothing about coming back.
    ASSERT_EQ(qobject_cast<MarketPage*>(root->detail()->page()), nullptr);
    QTest::mouseClick(row(QStringLiteral("market")), Qt::LeftButton);
    // Looked up again, because the earlier pointer belongs to the page that was left.
    market = qobject_cast<MarketPage*>(root->detail()->page());
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->marketLayout(), MarketPage::Layout::list);
    // The layout value and the view that draws the entries are checked separately: a page could
    // restore the first and still show the grid.
    EXPECT_EQ(market->entries()->style(), MarketPluginView::Style::row);
}

TEST_F(StandardWindowContentTest, EveryPageDrawsAPluginWithoutAnIconByTheSameSymbol)
{
    const std::string files = "cn.example.files";
    // The navigation entry gets no icon and its group is "tools", so the sidebar cannot take the
    // "files" symbol from that entry. The installed record and the catalogue entry both carry the
    // category "files".
    seed = [&files](FakeServices& fake) {
        fake.setInstalled({fakeInstallation(files, "Files", "1.0.0", true, "files")});
        fake.setNavigationEntries({fakeNavigationEntry(files, "Files")});
        fake.setCatalog({fakeCatalogEntry(files, "Files", "1.0.0", "files")});
    };
    showStandard();
    const QString expected = categorySymbol("files");
    // Guards the test itself: if "files" mapped to this symbol, the comparisons below could not
    // tell the category's symbol from it.
    ASSERT_NE(expected, QStringLiteral("puzzlepiece.extension"));
    EXPECT_EQ(row(QStringLiteral("tool.") + QString::fromStdString(files))->findChild<TessraSymbolView*>()->systemName(),
              expected) << "sidebar";

    QTest::mouseClick(row(QStringLiteral("home")), Qt::LeftButton);
    auto* home = qobject_cast<HomePage*>(root->detail()->page());
    ASSERT_NE(home, nullptr);
    // One plug-in is seeded, so one tile is expected; the check also keeps front() from being
    // called on an empty list.
    ASSERT_EQ(home->tiles().size(), 1U);
    EXPECT_EQ(home->tiles().front()->fallbackSymbol(), expected) << "home tile";

    QTest::mouseClick(row(QStringLiteral("market")), Qt::LeftButton);
    // The entry's icon view may appear only after events have run, so the test waits for it before
    // reading its symbol. The manager page and the install sheet are treated the same way.
    ASSERT_TRUE(handleEventsUntil([&] { return root->detail()->page()->findChild<PluginIconView*>(QStringLiteral("entryIcon")); }));
    EXPECT_EQ(root->detail()->page()->findChild<PluginIconView*>(QStringLiteral("entryIcon"))->systemName(), expected)
        << "market";

    QTest::mouseClick(row(QStringLiteral("manager")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return root->detail()->page()->findChild<PluginIconView*>(QStringLiteral("pluginIcon")); }));
    EXPECT_EQ(root->detail()->page()->findChild<PluginIconView*>(QStringLiteral("pluginIcon"))->systemName(), expected)
        << "manager";

    model().setInstallRequest(TessraAppModel::InstallRequest{files});
    // The sheet must exist as soon as the request is set; only its icon is waited for.
    ASSERT_NE(root->installSheet()->sheet(), nullptr);
    ASSERT_TRUE(handleEventsUntil([&] { return root->installSheet()->sheet()->findChild<PluginIconView*>(QStringLiteral("sheetIcon")); }));
    EXPECT_EQ(root->installSheet()->sheet()->findChild<PluginIconView*>(QStringLiteral("sheetIcon"))->systemName(), expected)
        << "install sheet";
}

TEST_F(StandardWindowContentTest, TheModelsRequestsOpenTheRealSheets)
{
    showStandard();
    TessraAppModel::PermissionRequest permission;
    permission.id = Uuid::random();
    permission.pluginID = kNotesID;
    permission.name = "Notes";

    // The three requests are set one after another without closing a sheet. Each has its own
    // presenter on the root view, so a later request is checked apart from the earlier ones.
    model().setInstallRequest(TessraAppModel::InstallRequest{kNotesID});
    EXPECT_NE(qobject_cast<InstallSheet*>(root->installSheet()->sheet()), nullptr);
    model().setPermissionRequest(permission);
    EXPECT_NE(qobject_cast<PermissionSheet*>(root->permissionSheet()->sheet()), nullptr);
    model().setLogPlugin(fakeInstallation(kNotesID, "Notes"));
    EXPECT_NE(qobject_cast<LogsSheet*>(root->logsSheet()->sheet()), nullptr);

    // The update sheet follows the model's own flag, both ways.
    model().setShowAppUpdateSheet(true);
    ASSERT_NE(qobject_cast<AppUpdateSheet*>(root->appUpdateSheet()->sheet()), nullptr);
    // Closes the sheet from the view's side. The flag in the model must then fall back to false,
    // or the model would still claim that a closed sheet is shown.
    root->appUpdateSheet()->sheet()->reject();
    EXPECT_TRUE(handleEventsUntil([&] { return !model().showAppUpdateSheet(); }));
}

TEST_F(StandardWindowContentTest, TheFooterFollowsTheModelsUpdateCheck)
{
    showStandard();
    SidebarFooter* footer = root->sidebar()->footer();
    ASSERT_FALSE(footer->showsSpinner());
    // A check the footer did not start shows too.
    model().checkForAppUpdate(false);
    // Read without waiting: the spinner must be on as soon as the model starts the check.
    EXPECT_TRUE(footer->showsSpinner());
    ASSERT_TRUE(handleEventsUntil([&] { return !footer->showsSpinner(); }));
    // This also sets the baseline for the second half: with no toast here, the one found at the
    // end must come from the check started by the click.
    EXPECT_FALSE(model().toasts().toast().has_value()) << "an automatic check fails quietly";

    QTest::mouseClick(footer, Qt::LeftButton);
    EXPECT_EQ(model().appUpdatePhase().kind, AppUpdatePhase::Kind::checking);
    EXPECT_TRUE(footer->showsSpinner()) << "the check the footer asked for is under way";
    // The fake services know no release service: the check fails, and says so as it was asked for.
    ASSERT_TRUE(handleEventsUntil([&] { return model().appUpdatePhase().kind == AppUpdatePhase::Kind::idle; }));
    EXPECT_FALSE(footer->showsSpinner());
    EXPECT_FALSE(footer->showsUpdateDot());
    // Asserted before the toast is dereferenced below.
    ASSERT_TRUE(model().toasts().toast().has_value());
    EXPECT_EQ(model().toasts().toast()->style, TessraToast::Style::error);
}

TEST_F(StandardWindowContentTest, ALinkTheShellStoresOpensTheInstallSheetOfThatPlugin)
{
    showStandard();
    // The id is stored before the notification is posted, because the notification carries no id
    // here and the receiver has to find it in PendingDeepLink.
    PendingDeepLink::setPluginID("cn.example.clock");
    // Posted from a worker, so the window has to bring the news to the main thread itself; hence
    // the wait for the sheet.
    postOnWorker(PendingDeepLink::kNotification);
    ASSERT_TRUE(handleEventsUntil([&] { return root->installSheet()->sheet() != nullptr; }));
    EXPECT_EQ(model().selection().page, Page::market);
    EXPECT_EQ(model().installRequest(), std::optional(TessraAppModel::InstallRequest{"cn.example.clock"}));
    EXPECT_NE(qobject_cast<InstallSheet*>(root->installSheet()->sheet()), nullptr);
    // The link was taken, not just read, so a second notification would not open the same plug-in
    // again.
    EXPECT_EQ(PendingDeepLink::pluginID(), std::nullopt);
}

} // namespace
} // namespace tessra::test
