/*
 * Runs the real root view with the real home and manager pages and the update sheet, while fake
 * services stand in for the data behind them. showRoot() wires the pieces: the hooks let the
 * window read and change the model, and the model's signal tells the window when the update
 * sheet's flag has changed. The tests then click through the window as a user would and wait for
 * the model or a sheet slot to follow. Each test calls showRoot() first, since the model is
 * reached through the root view it creates.
 */
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "Tessra/Pages/Home/AppUpdateCard.h"
#include "Tessra/Pages/Home/HomePage.h"
#include "Tessra/Pages/Home/HomeToolTile.h"
#include "Tessra/Pages/Manager/ManagerPage.h"
#include "Tessra/Pages/Manager/ManagerPluginCard.h"
#include "Tessra/Pages/Update/AppUpdateSheet.h"
#include "Tessra/Window/DetailView.h"
#include "Tessra/Window/RootView.h"
#include "Tessra/Window/SheetSlot.h"
#include "Tessra/Window/SidebarRow.h"
#include "Tessra/Window/SidebarView.h"

#include "tests/Tessra/PageTestSupport/HeldFakeModel.h"
#include "tests/Tessra/PageTestSupport/PageSeeds.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>

namespace tessra::test {
namespace {

// The installed plug-in and its navigation entry share this id, which is also how the manager's
// card is looked up.
const std::string kNotes = "cn.example.notes";

/// The root view with the home and manager pages and the update sheet in their places,
/// its update-sheet slot bound to the model's flag, over fake services behind the probe.
class PagesInWindowTest : public WindowTest {
protected:
    // The body runs while the probe member is still alive and before the base class is destroyed,
    // so calls held behind the probe are released before the window fixture goes.
    ~PagesInWindowTest() override { probe->openAll(); }

    // Builds the window, shows it and returns once the start-up task has ended, so tests begin
    // with the results of the start-up check in the model.
    RootView& showRoot()
    {
        // Pages and sheets start as placeholders, and the ones under test are replaced; the
        // others, such as the logs sheet, stay placeholders.
        WindowPages pages = WindowPages::placeholders();
        pages.home = [](TessraAppModel& model) { return new HomePage(&model, nullptr, [](const std::string&) {}); };
        pages.manager = [](TessraAppModel& model) { return new ManagerPage(&model); };
        WindowSheets sheets = WindowSheets::placeholders();
        sheets.appUpdate = [](TessraAppModel& model, QWidget* window) { return new AppUpdateSheet(&model, window); };

        WindowHooks hooks;
        hooks.checkForAppUpdate = [](TessraAppModel& model, bool userInitiated, TessraAppModel::Completion done) {
            model.checkForAppUpdate(userInitiated, std::move(done));
        };
        hooks.appUpdateAvailable = [](const TessraAppModel& model) { return model.appUpdate().has_value(); };
        hooks.appUpdateChecking = [](const TessraAppModel& model) {
            return model.appUpdatePhase().kind == AppUpdatePhase::Kind::checking;
        };
        // These two hooks tie the sheet's slot to the model's flag in both directions: the window
        // reads whether to show the sheet and writes the flag back when it closes.
        hooks.showsAppUpdateSheet = [](const TessraAppModel& model) { return model.showAppUpdateSheet(); };
        hooks.setShowsAppUpdateSheet = [](TessraAppModel& model, bool shown) { model.setShowAppUpdateSheet(shown); };

        root = new RootView(
            [this] {
                // The services are nested: the fake with the seeded data sits inside the recording
                // layer, which sits inside the page services. Both outer layers share the test's
                // probe.
                auto model = std::make_unique<TessraAppModel>([this](const RepositoryConfig&) {
                    auto fake = std::make_unique<FakeServices>(dataRoot());
                    fake->setInstalled({fromRepository(fakeInstallation(kNotes, "Notes", "1.2.0"))});
                    fake->setNavigationEntries({fakeNavigationEntry(kNotes, "Notes", "doc.text")});
                    auto outer = std::make_unique<PageServices>(std::make_unique<RecordingServices>(std::move(fake), probe),
                                                                probe);
                    // The release is offered before the model gets its services, so the first
                    // update check can already find it.
                    outer->offerRelease(makeRelease());
                    return std::unique_ptr<AppModelServices>(std::move(outer));
                });
                // The model is also the context object, so the connection ends with it. The lambda
                // captures the fixture and reads `root` when the signal arrives, because `root` is
                // assigned only after the constructor that takes this factory has returned.
                QObject::connect(model.get(), &TessraAppModel::showAppUpdateSheetChanged, model.get(),
                                 [this] { root->appUpdateStateChanged(); });
                return model;
            },
            std::move(hooks), std::move(pages), std::move(sheets));
        bool finished = false;
        // The connection is made before the window is shown, so a start-up that ends during
        // showing is noticed too.
        QObject::connect(root, &RootView::startupFinished, [&finished] { finished = true; });
        showInWindow(root);
        // An ASSERT cannot be used in a function that returns a value, so a timeout is recorded as
        // a failure and the test goes on.
        EXPECT_TRUE(handleEventsUntil([&] { return finished; })) << "the start-up task never ended";
        return *root;
    }

    // Valid after showRoot(); before that `root` is null.
    [[nodiscard]] TessraAppModel& model() const { return *root->model(); }

    const std::shared_ptr<ServiceProbe> probe = std::make_shared<ServiceProbe>();
    RootView* root = nullptr;
};

TEST_F(PagesInWindowTest, TheWindowShowsTheHomeAndManagerPagesOfItsSelection)
{
    RootView& view = showRoot();
    auto* homePage = qobject_cast<HomePage*>(view.detail()->page());
    ASSERT_NE(homePage, nullptr) << "the window opens on the home page";
    // One navigation entry was seeded, so the home page has one tile.
    ASSERT_EQ(homePage->tiles().size(), 1u);

    QTest::mouseClick(view.sidebar()->findChild<SidebarRow*>(QStringLiteral("sidebarRow.manager")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return qobject_cast<ManagerPage*>(view.detail()->page()) != nullptr; }));
    auto* manager = qobject_cast<ManagerPage*>(view.detail()->page());
    ASSERT_NE(manager->card(kNotes), nullptr);

    // The manager's log item opens the window's logs sheet.
    ManagerPluginCard* card = manager->card(kNotes);
    // The click opens the menu as a user would. The menu is then closed and the action triggered
    // directly, so the test needs no position inside the popup.
    QTest::mouseClick(card->moreButton(), Qt::LeftButton);
    QAction* logs = card->moreMenu()->findChild<QAction*>(QStringLiteral("viewLogsAction"));
    card->moreMenu()->close();
    logs->trigger();
    ASSERT_TRUE(handleEventsUntil([&] { return view.logsSheet()->sheet() != nullptr; }));
    // Rejecting the sheet must also empty the model's request for logs, or the model would still
    // name a plug-in whose sheet is gone.
    view.logsSheet()->sheet()->reject();
    ASSERT_TRUE(handleEventsUntil([&] { return !model().logPlugin().has_value(); }));
}

TEST_F(PagesInWindowTest, TheHomePagesUpdateCardOpensTheUpdateSheetAndCancelClosesIt)
{
    RootView& view = showRoot();
    auto* homePage = qobject_cast<HomePage*>(view.detail()->page());
    ASSERT_NE(homePage, nullptr);
    // The start-up check found the offered release.
    ASSERT_TRUE(model().appUpdate().has_value());
    auto* card = homePage->findChild<AppUpdateCard*>(QStringLiteral("appUpdateCard"));
    ASSERT_TRUE(card->isVisible());

    // The click takes a round trip: the model's flag is set, its signal calls
    // appUpdateStateChanged(), and the window's slot creates the sheet. The test therefore waits
    // for the slot.
    QTest::mouseClick(card->openButton(), Qt::LeftButton, {}, card->openButton()->rect().center());
    ASSERT_TRUE(handleEventsUntil([&] { return view.appUpdateSheet()->sheet() != nullptr; }));
    auto* sheet = qobject_cast<AppUpdateSheet*>(view.appUpdateSheet()->sheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->installButton()->isEnabled());

    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // An empty slot alone is not enough: the flag has to be false again as well, so that a later
    // click changes it and opens the sheet once more.
    ASSERT_TRUE(handleEventsUntil([&] { return view.appUpdateSheet()->sheet() == nullptr; }));
    EXPECT_FALSE(model().showAppUpdateSheet());
    EXPECT_TRUE(model().appUpdate().has_value()) << "closing the sheet leaves the release";
}

} // namespace
} // namespace tessra::test
