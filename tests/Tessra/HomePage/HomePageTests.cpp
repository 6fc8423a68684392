/*
 * Builds a HomePage over the fixture's model, fills that model through FakeServices, and checks
 * what the page's child widgets show and what a click on them does. A seed function supplies
 * installations, sidebar entries and updates; openPage starts the model with it, refreshes, then
 * builds and shows the page. Widgets are found by object name, and effects are read from the
 * model's selection, its toasts and the counts of service calls. Since work finishes on other
 * threads, tests wait with handleEventsUntil or settles, and close and open a named gate on the
 * probe to look at the state in between.
 */
#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraStyle.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Home/AppUpdateCard.h"
#include "Tessra/Pages/Home/HomePage.h"
#include "Tessra/Pages/Home/HomeToolTile.h"
#include "Tessra/Pages/Manager/PluginUpdateRow.h"
#include "Tessra/Shell/ApplicationIcon.h"
#include "TessraCore/Foundation/L10n.h"

#include "tests/Tessra/PageTestSupport/HeldFakeModel.h"
#include "tests/Tessra/PageTestSupport/IconBytes.h"
#include "tests/Tessra/PageTestSupport/PageSeeds.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QUrl>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace tessra::test {
namespace {

// kGhost appears only in the list of updates, never among installations or sidebar entries, so it
// stands for an update whose plug-in is absent.
const std::string kNotes = "cn.example.notes";
const std::string kTasks = "cn.example.tasks";
const std::string kGhost = "cn.example.ghost";

// Expected texts are looked up by key instead of written out, so a reworded translation does not
// break a test.
QString localized(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

// The group is overwritten after the fake entry is made. Passing std::nullopt as the icon makes
// the tile use its fallback symbol.
NavigationEntry entry(const std::string& pluginID, const std::string& title, std::optional<std::string> icon,
                      std::string group = "group.system")
{
    NavigationEntry made = fakeNavigationEntry(pluginID, title, std::move(icon));
    made.group = std::move(group);
    return made;
}

/// Notes and Tasks installed with their sidebar entries; no update.
void seedTools(FakeServices& services)
{
    services.setInstalled({fromRepository(fakeInstallation(kNotes, "Notes", "1.2.0")),
                           fromRepository(fakeInstallation(kTasks, "Tasks", "2.0.0"))});
    // Tasks gets no icon and a different group, so the tile test covers both a given symbol and
    // the fallback, and two group names.
    services.setNavigationEntries({entry(kNotes, "Notes", "doc.text"), entry(kTasks, "Tasks", std::nullopt, "group.file")});
}

/// The tools and three updates: Notes (compatible), Tasks (incompatible) and one of a
/// plug-in that is not installed.
void seedUpdates(FakeServices& services)
{
    seedTools(services);
    // The three updates cover the three states of a row's button: enabled for Notes, disabled for
    // Tasks, absent for the ghost. Updating all therefore has two updates to run, not three.
    services.setUpdates({makeUpdate(kNotes, "1.2.0", "1.3.0", true), makeUpdate(kTasks, "2.0.0", "2.0.0", false, false),
                         makeUpdate(kGhost, "0.9.0", "1.0.0")});
}

// Adds the page and a recording folder opener to the model fixture. The opener runs on a worker
// while the test reads on its own thread, which is why the list has a mutex and the failure switch
// is atomic. These fields belong to the fixture, so they keep their values when a test builds
// several pages in turn.
class HomePageTest : public HeldModelTest {
protected:
    // The model is started and refreshed before the page exists, so the page is built over data
    // that was already requested. A test that needs a second page deletes the first and then
    // resets the model before it calls this again.
    HomePage& openPage(const std::function<void(FakeServices&)>& seed = seedTools)
    {
        start(seed);
        refresh();
        // The page runs its opener on a worker.
        auto* page = new HomePage(model.get(), nullptr, [this](const std::string& url) {
            // The URL is recorded before the throw, so an opening that fails is counted too. The
            // lock lasts until the lambda is left, by return or by exception.
            const std::lock_guard lock(openedMutex);
            openedURLs.push_back(url);
            if (openingFails)
                throw std::runtime_error("no file manager");
        });
        show(page);
        return *page;
    }

    // Matches name and type together: a widget with the right name but another class gives null.
    // Hidden descendants are found as well, so a test can ask isVisible() of a section that is not
    // shown.
    template <class Widget = QWidget>
    static Widget* find(const QWidget& page, const char* name)
    {
        return page.findChild<Widget*>(QString::fromLatin1(name));
    }

    // The object name carries the identifier, for example updateRow-cn.example.notes. Tests look a
    // row up again after a state change rather than keep the pointer, so they see the current row
    // even if it was replaced.
    static PluginUpdateRow* rowOf(const HomePage& page, const std::string& pluginID)
    {
        return page.findChild<PluginUpdateRow*>(QStringLiteral("updateRow-") + QString::fromStdString(pluginID));
    }

    /// The URLs the folder button opened (under `openedMutex`), and whether opening fails.
    std::vector<std::string> openedURLs;
    std::mutex openedMutex;
    std::atomic<bool> openingFails = false;

    // Returns a copy made under the lock, so the caller can inspect it while the worker appends to
    // the original.
    [[nodiscard]] std::vector<std::string> opened()
    {
        const std::lock_guard lock(openedMutex);
        return openedURLs;
    }
};

TEST_F(HomePageTest, WithNothingNewTheHeaderIsFollowedByTheTools)
{
    HomePage& page = openPage();
    EXPECT_TRUE(find(page, "homeHeader")->isVisible());
    EXPECT_EQ(find<TessraText>(page, "productName")->fullText(), localized("Tessra"));
    // This program gave itself no icon: the name starts at the margin, not after an empty square.
    ASSERT_TRUE(QGuiApplication::windowIcon().isNull());
    // mapTo gives the name's left edge in the header's coordinates; any space kept for an icon
    // would make it larger than 0.
    EXPECT_EQ(find(page, "productName")->mapTo(find(page, "homeHeader"), QPoint(0, 0)).x(), 0);
    // The card and the updates section exist even with nothing to show; the page hides them, so
    // the test asks for visibility and not for null.
    EXPECT_FALSE(find(page, "appUpdateCard")->isVisible());
    EXPECT_FALSE(find(page, "updatesSection")->isVisible());
    EXPECT_TRUE(find(page, "toolsSection")->isVisible());
    // The toolbar holds only the folder and refresh buttons.
    EXPECT_FALSE(find(page, "updateAllButton")->isVisible());
    EXPECT_TRUE(find(page, "openFolderButton")->isVisible());
    EXPECT_TRUE(find(page, "refreshButton")->isVisible());
}

TEST_F(HomePageTest, ToolTilesFollowTheSidebarEntriesAndOpenTheirPages)
{
    HomePage& page = openPage();
    // Two is asserted first, because the loop below indexes the tiles by the position of the case.
    ASSERT_EQ(page.tiles().size(), 2u);
    struct Case {
        std::string pluginID;
        QString title;
        QString group;
        QString symbol;
    };
    // The order is that of the seeded sidebar entries. Tasks has no icon of its own and is
    // expected to fall back to the puzzle piece.
    const Case cases[] = {
        {kNotes, QStringLiteral("Notes"), localized("group.system"), QStringLiteral("doc.text")},
        {kTasks, QStringLiteral("Tasks"), localized("group.file"), QStringLiteral("puzzlepiece.extension")},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        HomeToolTile* tile = page.tiles()[index];
        EXPECT_EQ(tile->pluginID(), test.pluginID);
        EXPECT_EQ(tile->findChild<TessraText*>(QStringLiteral("toolTitle"))->fullText(), test.title);
        EXPECT_EQ(tile->findChild<TessraText*>(QStringLiteral("toolGroup"))->fullText(), test.group);
        EXPECT_EQ(tile->fallbackSymbol(), test.symbol);
        click(*tile);
        // Selecting a tool must leave the home page usable, since the second pass clicks another
        // tile of the same page and expects the selection to move on.
        EXPECT_EQ(model->selection(), TessraAppModel::Selection::tool(test.pluginID));
    }
    EXPECT_FALSE(find(page, "homeEmpty")->isVisible());
}

/// The tiles visible when the page's scroll area is first painted, with their places.
class FirstFrameProbe final : public QObject {
public:
    // Empty until the first paint. A map without elements means something else: a frame was
    // painted and held no visible tile.
    std::optional<std::map<std::string, QRect>> tilesAtFirstPaint;

protected:
    // Runs before the viewport handles the event, so the places are those the tiles have as the
    // frame begins. Returning false on both paths lets the paint go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || tilesAtFirstPaint)
            return false;
        // The cast relies on the filter being installed on a widget, here the scroll area's
        // viewport.
        auto* viewport = static_cast<QWidget*>(watched);
        // Engaging the optional before the loop ends the recording at this frame, even when no
        // tile is found; later paints return early above.
        tilesAtFirstPaint.emplace();
        for (HomeToolTile* tile : viewport->findChildren<HomeToolTile*>()) {
            if (tile->isVisible())
                (*tilesAtFirstPaint)[tile->pluginID()] = QRect(tile->mapTo(viewport, QPoint()), tile->size());
        }
        return false;
    }
};

TEST_F(HomePageTest, TheTilesInViewAreInTheFirstFrameAndTheOthersFollowInTheirPlaces)
{
    std::vector<NavigationEntry> entries;
    // Forty tiles are meant to overflow the window, so that some lie below the fold; the last two
    // checks of the test confirm this.
    for (int index = 0; index < 40; ++index)
        entries.push_back(entry("cn.example.tool" + std::to_string(index), "Tool " + std::to_string(index), std::nullopt));
    start([&](FakeServices& services) { services.setNavigationEntries(entries); });
    // Built by hand and not through openPage, because the probe must sit on the viewport before
    // the page is shown and painted for the first time.
    auto* page = new HomePage(model.get(), nullptr, [](const std::string&) {});
    FirstFrameProbe probe;
    auto* viewport = page->findChild<QScrollArea*>(QStringLiteral("homeScroll"))->viewport();
    viewport->installEventFilter(&probe);
    show(page);
    ASSERT_TRUE(handleEventsUntil([&] { return probe.tilesAtFirstPaint.has_value(); }));
    // The remaining tiles may come after the first frame, so their full number is waited for
    // before any place is compared.
    ASSERT_TRUE(handleEventsUntil([&] { return page->findChildren<HomeToolTile*>().size() == entries.size(); }));
    viewport->removeEventFilter(&probe);

    ASSERT_EQ(page->tiles().size(), entries.size());
    std::size_t inView = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        HomeToolTile* tile = page->tiles()[index];
        EXPECT_EQ(tile->pluginID(), entries[index].pluginID);
        EXPECT_TRUE(tile->isVisible()) << tile->pluginID();
        // Measured in viewport coordinates, as the probe did, so the two rectangles can be
        // compared directly.
        const QRect place(tile->mapTo(viewport, QPoint()), tile->size());
        // Tiles outside the viewport only need to exist in the right order and be shown; whether
        // they were in the first frame is left open.
        if (!place.intersects(viewport->rect()))
            continue;
        ++inView;
        // Painted in the first frame, where it stays.
        const auto painted = probe.tilesAtFirstPaint->find(tile->pluginID());
        ASSERT_NE(painted, probe.tilesAtFirstPaint->end()) << tile->pluginID() << " was missing from the first frame";
        // Position and size must both match: tiles added later may not push or resize those the
        // user already saw.
        EXPECT_EQ(painted->second, place) << tile->pluginID();
    }
    // Without this lower bound the loop could skip every tile and still pass; the upper bound
    // below ensures that some tiles really were out of view.
    EXPECT_GT(inView, 0u);
    EXPECT_LT(inView, entries.size()) << "every tile is in view: the test shows nothing below the fold";
}

TEST_F(HomePageTest, WithoutToolsTheEmptyStateLeadsToTheMarket)
{
    // The seed does nothing, so the model has no sidebar entries and the page has no tile to
    // build.
    HomePage& page = openPage([](FakeServices&) {});
    QWidget* empty = find(page, "homeEmpty");
    ASSERT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->height(), HomePage::kEmptyStateHeight);
    EXPECT_FALSE(find(page, "toolGrid")->isVisible());
    click(*find<TessraGlassButton>(page, "emptyStateAction"));
    EXPECT_EQ(model->selection().page, TessraAppModel::Selection::Page::market);
}

TEST_F(HomePageTest, UpdateRowsOfferTheButtonOnlyForInstalledPlugins)
{
    HomePage& page = openPage(seedUpdates);
    ASSERT_TRUE(find(page, "updatesSection")->isVisible());
    // The title counts all three updates, including the incompatible one and the one without an
    // installation.
    EXPECT_EQ(find<TessraText>(page, "updatesTitle")->fullText().toStdString(),
              L10n::format("home.updates.available", {std::int64_t{3}}));

    PluginUpdateRow* ghost = rowOf(page, kGhost);
    ASSERT_NE(ghost, nullptr);
    // With no installation to take a name from, the row shows the plug-in's identifier.
    EXPECT_EQ(ghost->findChild<TessraText*>(QStringLiteral("updateName"))->fullText(), QString::fromStdString(kGhost));
    EXPECT_EQ(ghost->updateButton(), nullptr);
    // A busy row also lacks the button but has a spinner instead, so both must be absent to show
    // that no update is offered here.
    EXPECT_EQ(ghost->findChild<QWidget*>(QStringLiteral("updateSpinner")), nullptr);

    PluginUpdateRow* notes = rowOf(page, kNotes);
    EXPECT_NE(notes->findChild<StatusPill*>(QStringLiteral("mandatoryPill")), nullptr);
    ASSERT_TRUE(notes->updateButton()->isEnabled());
    PluginUpdateRow* tasks = rowOf(page, kTasks);
    EXPECT_FALSE(tasks->updateButton()->isEnabled());
    // The dimming is a graphics effect on the button. The cast gives null when there is no effect
    // or one of another kind, hence the check before the opacity is read.
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(tasks->updateButton()->graphicsEffect());
    ASSERT_NE(dim, nullptr);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.5);

    click(*notes->updateButton());
    ASSERT_TRUE(handleEventsUntil([&] { return calls("updateFromRepository") == 1; }));
    // The service call having begun does not mean the model has finished with it; the toast is
    // read only after things have settled.
    ASSERT_TRUE(settles());
    // The expected version is the installed 1.2.0 from the seed, not the 1.3.0 on offer. Both
    // arguments need L10n::isolated, or the strings would not compare equal.
    EXPECT_EQ(toastText(), L10n::format("app.banner.updated", {L10n::isolated("Notes"), L10n::isolated("1.2.0")}));
}

TEST_F(HomePageTest, WhileAnyPluginIsBusyNoUpdateCanStart)
{
    HomePage& page = openPage(seedUpdates);
    auto* updateAll = find<TessraGlassActionButton>(page, "updateAllButton");
    ASSERT_TRUE(updateAll->isVisible());
    ASSERT_TRUE(updateAll->isEnabled());

    // The gate is closed before the click, so the update is held halfway and the busy state lasts
    // until the test opens it.
    probe->close("updateFromRepository");
    click(*rowOf(page, kNotes)->updateButton());
    ASSERT_TRUE(probe->awaitHeld("updateFromRepository"));
    // Lets the page take in the model's change before its rows are looked at.
    QApplication::processEvents();
    EXPECT_NE(rowOf(page, kNotes)->findChild<QWidget*>(QStringLiteral("updateSpinner")), nullptr);
    // While its own update runs, a row shows the spinner in place of the button. The row is
    // fetched anew each time.
    EXPECT_EQ(rowOf(page, kNotes)->updateButton(), nullptr);
    EXPECT_FALSE(rowOf(page, kTasks)->updateButton()->isEnabled());
    EXPECT_FALSE(updateAll->isEnabled());

    probe->open("updateFromRepository");
    ASSERT_TRUE(settles());
    // The seeded update is still on offer after the run, so the button comes back enabled instead
    // of the row disappearing.
    EXPECT_TRUE(rowOf(page, kNotes)->updateButton()->isEnabled());
    EXPECT_TRUE(updateAll->isEnabled());
}

TEST_F(HomePageTest, UpdateAllSkipsTheIncompatibleUpdate)
{
    HomePage& page = openPage(seedUpdates);
    click(*find<TessraGlassActionButton>(page, "updateAllButton"));
    ASSERT_TRUE(handleEventsUntil([&] { return calls("updateFromRepository") == 2; }));
    // The wait above ends as soon as two calls were made. Settling first and counting again
    // catches a third call that would come late.
    ASSERT_TRUE(settles());
    EXPECT_EQ(calls("updateFromRepository"), 2); // Notes and the plug-in that is not installed; never Tasks
}

TEST_F(HomePageTest, TheAppUpdateCardFollowsTheReleaseAndItsPhase)
{
    HomePage& page = openPage();
    pageServices->offerRelease(makeRelease());
    checkForAppUpdate();
    auto* card = find<AppUpdateCard>(page, "appUpdateCard");
    ASSERT_TRUE(card->isVisible());
    // The literals repeat what makeRelease() fills in by default and have to change with it.
    EXPECT_EQ(find<TessraText>(page, "appUpdateDetail")->fullText().toStdString(),
              L10n::format("appUpdate.home.detail", {L10n::isolated("2.3.0"), "230"}));
    EXPECT_TRUE(find(page, "appUpdateNotes")->isVisible());
    EXPECT_TRUE(card->openButton()->isEnabled());

    click(*card->openButton());
    EXPECT_TRUE(model->showAppUpdateSheet());

    // A check that runs disables the button; its end enables it again.
    probe->close("checkForAppUpdate");
    // With the gate closed beforehand the check cannot finish, so the checking phase holds still
    // for the assertions.
    model->checkForAppUpdate(false);
    ASSERT_TRUE(probe->awaitHeld("checkForAppUpdate"));
    // The held call shows only that the service was reached; the model's phase is waited for
    // separately.
    ASSERT_TRUE(handleEventsUntil([&] { return model->appUpdatePhase().kind == AppUpdatePhase::Kind::checking; }));
    EXPECT_FALSE(card->openButton()->isEnabled());
    probe->open("checkForAppUpdate");
    ASSERT_TRUE(handleEventsUntil([&] { return model->appUpdatePhase().kind == AppUpdatePhase::Kind::idle; }));
    EXPECT_TRUE(card->openButton()->isEnabled());

    // After a failure the button serves again.
    pageServices->setCompatible(false);
    // With compatibility switched off, the installation ends in the failed phase, which must not
    // leave the button disabled.
    model->installAppUpdate();
    ASSERT_TRUE(handleEventsUntil([&] { return model->appUpdatePhase().kind == AppUpdatePhase::Kind::failed; }));
    EXPECT_TRUE(card->openButton()->isEnabled());

    // Empty notes give no notes line; no newer release hides the card.
    pageServices->offerRelease(makeRelease(""));
    // A changed offer reaches the card only through another check, so each offerRelease is
    // followed by one.
    checkForAppUpdate();
    EXPECT_FALSE(find(page, "appUpdateNotes")->isVisible());
    pageServices->offerRelease(std::nullopt);
    checkForAppUpdate();
    EXPECT_FALSE(card->isVisible());
}

TEST_F(HomePageTest, TheFolderButtonOpensTheDataRootAsAFileURL)
{
    HomePage& page = openPage();
    click(*find<TessraGlassIconButton>(page, "openFolderButton"));
    ASSERT_TRUE(handleEventsUntil([&] { return opened().size() == 1; }));
    const std::string url = opened().front();
    // Compared after QUrl has decoded it, so characters escaped in the URL do not matter.
    EXPECT_EQ(QUrl(QString::fromStdString(url)).toLocalFile().toStdString(), dataRoot().string());
    // rfind with position 0 can match only at the start, which makes this a prefix test. The third
    // slash begins the absolute path after an empty host.
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    (void)handleEventsUntil([] { return false; }, 200);
    // The condition above never holds, so events are handled for the whole waiting time before the
    // absence of a toast is judged.
    EXPECT_FALSE(model->toasts().toast().has_value()) << "an opened folder needs no word";
}

TEST_F(HomePageTest, AFolderThatDoesNotOpenIsSaidSoInAnErrorToast)
{
    inEachLanguage([&](const std::string&) {
        HomePage& page = openPage();
        // Set before the click, because the worker reads it when the opener runs.
        openingFails = true;
        click(*find<TessraGlassIconButton>(page, "openFolderButton"));
        ASSERT_TRUE(handleEventsUntil([&] { return model->toasts().toast().has_value(); }));
        // A copy, so the checks do not depend on the toast staying up.
        const TessraToast toast = *model->toasts().toast();
        EXPECT_EQ(toast.style, TessraToast::Style::error);
        EXPECT_EQ(toast.text.toStdString(), L10n::format("home.openFolderFailed", {dataRoot().string()}));
        saveScreenshot(*page.window(), "home-folder-failed");
        // The fixture outlives each language's pass, so the switch is put back for the next one.
        openingFails = false;
        // The page holds a pointer to the model and has to go first; the next pass then starts a
        // fresh model.
        delete &page;
        model.reset();
    });
}

TEST_F(HomePageTest, AToolTileShowsAnIconThatArrivesLaterWithoutBeingBuiltAgain)
{
    HomePage& page = openPage([](FakeServices& services) {
        seedTools(services);
        services.setCatalog({fakeCatalogEntry(kNotes, "Notes"), fakeCatalogEntry(kTasks, "Tasks")});
    });
    ASSERT_EQ(page.tiles().size(), 2u);
    // A QPointer turns null when its object is deleted, so a tile that was thrown away and rebuilt
    // is noticed even if the new one got the same address.
    const QPointer<HomeToolTile> notes = page.tiles()[0];
    const auto iconOf = [](HomeToolTile& tile) { return tile.findChild<PluginIconView*>(QStringLiteral("toolIcon")); };
    EXPECT_FALSE(iconOf(*notes)->isShowingPicture());
    const QPointer<PluginIconView> tasksIcon = iconOf(*page.tiles()[1]);

    // The icon arrives only after the page has built its tiles, which is the case under test.
    fake->setIcon(kNotes, pngBytes());
    bool done = false;
    // The callback writes to a local variable, so the test waits for it before going on.
    model->refresh(true, [&done] { done = true; });
    ASSERT_TRUE(handleEventsUntil([&] { return done; }));

    ASSERT_TRUE(notes) << "the tile stays";
    EXPECT_EQ(page.tiles()[0], notes.data());
    EXPECT_TRUE(iconOf(*notes)->isShowingPicture());
    // Notes gained a picture and Tasks did not, so the icon view of Tasks must still be the same
    // object.
    EXPECT_EQ(iconOf(*page.tiles()[1]), tasksIcon.data()) << "an unchanged icon is not decoded again";
}

TEST_F(HomePageTest, TheRefreshButtonFetchesTheCatalogAnew)
{
    HomePage& page = openPage();
    // Opening the page makes no refreshAll call of its own, so the one counted below comes from
    // the click.
    EXPECT_EQ(calls("refreshAll"), 0);
    click(*find<TessraGlassIconButton>(page, "refreshButton"));
    ASSERT_TRUE(handleEventsUntil([&] { return calls("refreshAll") == 1; }));
    ASSERT_TRUE(settles());
}

TEST_F(HomePageTest, NamesTitlesAndReleaseNotesShowAsPlainText)
{
    // The tags would vanish and the image would be looked for if a label took this string as rich
    // text.
    const std::string markup = "<b>x</b><img src=\"file:///etc/hosts\">";
    HomePage& page = openPage([&](FakeServices& services) {
        services.setInstalled({fromRepository(fakeInstallation(kNotes, markup))});
        services.setNavigationEntries({entry(kNotes, markup, std::nullopt)});
        // The update has to belong to Notes, because its row takes the name from the installation
        // that carries the markup.
        services.setUpdates({makeUpdate(kNotes, "1", "2")});
    });
    pageServices->offerRelease(makeRelease(markup));
    checkForAppUpdate();
    for (const auto* label : {page.tiles().at(0)->findChild<TessraText*>(QStringLiteral("toolTitle")),
                              rowOf(page, kNotes)->findChild<TessraText*>(QStringLiteral("updateName")),
                              find<TessraText>(page, "appUpdateNotes")}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->fullText().toStdString(), markup);
        // The format must be set outright: Qt's automatic detection would take a string with these
        // tags for rich text.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

TEST_F(HomePageTest, APageThatFitsShowsNoScrollBarAndALongerOneAThinBarWithoutArrows)
{
    const auto verticalBar = [](const HomePage& page) {
        return page.findChild<QScrollArea*>(QStringLiteral("homeScroll"))->verticalScrollBar();
    };
    // Eight tiles: two rows at this width, though a single column of them would not fit.
    const auto tools = [](int count) {
        return [count](FakeServices& services) {
            std::vector<NavigationEntry> entries;
            for (int index = 0; index < count; ++index)
                entries.push_back(entry("cn.example.tool" + std::to_string(index), "Tool " + std::to_string(index), "doc.text"));
            services.setNavigationEntries(entries);
        };
    };
    HomePage& fitting = openPage(tools(8));
    // Gives the layout a chance to settle, since the bar's range depends on the final height of
    // the content.
    QApplication::processEvents();
    // Nothing to scroll, and no bar standing idle beside the content.
    EXPECT_EQ(verticalBar(fitting)->maximum(), 0);
    EXPECT_FALSE(verticalBar(fitting)->isVisible());
    // Page first, then model, because the second half starts both again with more tiles.
    delete &fitting;
    model.reset();

    HomePage& longer = openPage(tools(24));
    QScrollBar* bar = verticalBar(longer);
    ASSERT_TRUE(handleEventsUntil([bar] { return bar->isVisible(); }));
    EXPECT_EQ(bar->width(), TessraStyle::kScrollBarExtent);
    QStyleOptionSlider option;
    // A scroll bar's own option is not open to outside callers, so the values that place the thumb
    // are copied by hand. The style can then be asked for the same geometry it would paint.
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = bar->sliderPosition();
    for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
    // Long content shrinks the thumb in proportion; the style has to stop at this minimum so it
    // can still be grabbed.
    EXPECT_GE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).height(),
              TessraStyle::kMinimumThumbLength);
}

TEST_F(HomePageTest, LongToolNamesShowWholeOnTwoLinesOfANarrowTile)
{
    inEachLanguage([this](const std::string&) {
        HomePage& page = openPage([](FakeServices& services) {
            // Each title has a space or hyphen at which it can break into two lines.
            services.setNavigationEntries({entry("cn.example.info", "System Information", "info.circle"),
                                           entry("cn.example.multi", "Multi-App Manager", "square.on.square"),
                                           entry("cn.example.clean", "Storage Cleaner", "trash"),
                                           entry("cn.example.fix", "Security Fix", "lock.shield")});
        });
        ASSERT_EQ(page.tiles().size(), 4u);
        for (HomeToolTile* tile : page.tiles()) {
            auto* title = tile->findChild<TessraText*>(QStringLiteral("toolTitle"));
            SCOPED_TRACE(title->fullText().toStdString());
            // Four tiles share the row, yet no title is cut short or drawn smaller.
            EXPECT_FALSE(title->text().contains(QChar(0x2026)));
            // The full pixel size, so a title that was shrunk to fit is caught even though nothing
            // was cut off.
            EXPECT_EQ(title->font().pixelSize(), 14);
            // heightForWidth gives the height the wrapped text needs at the tile's real width; a
            // smaller label would clip the second line.
            EXPECT_GE(title->height(), title->heightForWidth(title->width()));
        }
        delete &page;
        model.reset();
    });
}

TEST_F(HomePageTest, ScreenshotsInBothLanguages)
{
    // The program gives itself its icon at start; the header shows it.
    QGuiApplication::setWindowIcon(ApplicationIcon::icon());
    inEachLanguage([this](const std::string&) {
        HomePage& page = openPage([](FakeServices& services) {
            seedUpdates(services);
            // The new list replaces the old one as a whole, so the seeded entries are read back
            // and extended. seedUpdates therefore has to run first.
            auto entries = services.navigationEntries();
            entries.push_back(entry("cn.example.cleaner", "Storage Cleaner", "trash", "group.file"));
            entries.push_back(entry("cn.example.info", "System Information", "info.circle"));
            entries.push_back(entry("cn.example.launch", "Launcher", "square.grid.2x2", "group.productivity"));
            services.setNavigationEntries(entries);
        });
        pageServices->offerRelease(makeRelease());
        checkForAppUpdate();
        const QString path = saveScreenshot(*page.window(), "home");
        // Loads the file again: a QImage is null when the picture was not written or cannot be
        // read.
        EXPECT_FALSE(QImage(path).isNull());
        delete &page;
        model.reset();
    });
}

} // namespace
} // namespace tessra::test
