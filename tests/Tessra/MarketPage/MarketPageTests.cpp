/*
 * Drives the market page and its install and permission sheets as a user would, by finding widgets
 * under their object names and clicking them, then compares what they show with the model's state.
 * A test first fills a repository or the fake services, then refreshes the model, and then shows
 * the page. Work ends later on the event loop, so tests wait in handleEventsUntil() for the state
 * they need before they look at it. The tests on MarketPageTest run the real container and use the
 * probe to hold or fail single calls, while those on MarketFakeTest set catalogue, installations,
 * updates and icons directly. Renaming an object name in the page or the sheets breaks the lookups
 * here.
 */
#include "Tessra/Pages/Common/CategorySymbol.h"
#include "Tessra/Pages/Common/TitleLineLayout.h"
#include "Tessra/Pages/Market/MarketEntryGrid.h"
#include "Tessra/Pages/Market/MarketPage.h"
#include "Tessra/Pages/Market/RiskBadge.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegment.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/Capability.h"

#include "tests/Tessra/MarketPage/MarketFixture.h"
#include "tests/Tessra/PageTestSupport/IconBytes.h"

#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>

namespace tessra::test {
namespace {

// Takes the expected text from the same string table as the interface, so a comparison holds in
// whatever language the test runs.
QString host(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

// Collects the risks in the order findChildren() walks the object tree, not by position on screen.
// There is no visibility check, so a hidden badge would be counted as well. An entry without
// badges gives an empty vector.
std::vector<PermissionRisk> badgeRisks(QWidget& entry)
{
    std::vector<PermissionRisk> risks;
    for (RiskBadge* badge : entry.findChildren<RiskBadge*>())
        risks.push_back(badge->risk());
    return risks;
}

// Reads fullText(), so an elided label still compares equal to its whole text. If no label has
// that name, the result is a placeholder holding the name. A comparison then fails with a readable
// message instead of dereferencing null, and a wait such as the one for progressText simply goes
// on until the label appears.
QString textOf(QWidget& root, const char* name)
{
    const auto* label = root.findChild<TessraText*>(QString::fromLatin1(name));
    return label ? label->fullText() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

/// A catalogue entry with one version of `channel` declaring `permissions`.
CatalogPluginSource catalogEntry(const std::string& id, const std::string& name,
                                 std::vector<PluginPermissionDeclaration> permissions = {},
                                 UpdateChannel channel = UpdateChannel::stable, std::int64_t size = 1'500'000)
{
    // The same name goes into the catalogue entry and into the manifest of its one version. A test
    // that needs the two to differ, or needs a description or publisher, changes the returned
    // entry.
    CatalogPluginSource entry = fakeCatalogEntry(id, name);
    CatalogVersion version;
    version.version = "1.0.0";
    version.channel = channel;
    version.manifest = marketManifest(id, name, std::move(permissions));
    // The default of 1'500'000 is what the size label is checked against further down, so changing
    // it means changing that expected text too.
    version.size = size;
    entry.plugin.versions.push_back(version);
    return entry;
}

// Fixture for tests over the real container. `window` is null until showPage() has run, and a
// SheetPresenter takes `*window`, so the page has to be shown before a presenter is made.
class MarketPageTest : public MarketWindowTest {
protected:
    MarketPage& showPage(TessraAppModel& model, QSize size = {1180, 760})
    {
        auto* page = new MarketPage(&model);
        // A second call replaces the pointer, so `window` stands for the window shown last.
        window = &showInWindow(page, size);
        return *page;
    }

    // One plug-in of high risk, one without permissions and one of low risk. Call it before
    // startModel(), whose refresh brings the entries into the catalogue; what is published
    // afterwards needs another refresh. Bravo has nothing to grant, so tests that want an install
    // without a permission sheet use it.
    void publishThree()
    {
        local.publish(marketManifest("cn.example.alpha", "Alpha", {declaration("hosts.write", PermissionRisk::high)}));
        local.publish(marketManifest("cn.example.bravo", "Bravo"));
        local.publish(marketManifest("cn.example.charlie", "Charlie", {declaration("clipboard.write", PermissionRisk::low)}));
    }

    QWidget* window = nullptr;
};

// Publishes the entry named Five before the one named Bare, so the expected order cannot come from
// the order of publishing.
TEST_F(MarketPageTest, EntriesKeepTheMarketOrderAndShowTheFirstThreeRisksInManifestOrder)
{
    // The declared risks run high, low, medium, high, medium. The first three as declared are
    // high, low, medium, whereas sorting by risk first would give high, high, medium, so the
    // badges tell the two rules apart.
    local.publish(marketManifest("cn.example.five", "Five",
                                 {declaration("hosts.write", PermissionRisk::high),
                                  declaration("clipboard.write", PermissionRisk::low),
                                  declaration("hosts.read", PermissionRisk::medium),
                                  declaration("network.configure", PermissionRisk::high),
                                  declaration("process.execute", PermissionRisk::medium)}));
    local.publish(marketManifest("cn.example.bare", "Bare"));
    TessraAppModel& model = startModel();
    MarketPage& page = showPage(model);

    for (const auto layout : {MarketPage::Layout::grid, MarketPage::Layout::list}) {
        page.setMarketLayout(layout);
        // Setting the layout does not promise that the entries are already built, so the test
        // waits for both before reading them.
        ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 2; }));
        std::vector<std::string> shown;
        for (MarketPluginView* entry : page.entries()->builtEntries())
            shown.push_back(entry->source().id());
        EXPECT_EQ(shown, (std::vector<std::string>{"cn.example.bare", "cn.example.five"})) << "sorted by name";

        // Looked up again in each pass, because the entry's style differs between the layouts and
        // a pointer from the grid pass may not outlive the switch.
        MarketPluginView* five = entryOf(page, "cn.example.five");
        ASSERT_NE(five, nullptr);
        EXPECT_EQ(badgeRisks(*five),
                  (std::vector<PermissionRisk>{PermissionRisk::high, PermissionRisk::low, PermissionRisk::medium}));
        MarketPluginView* bare = entryOf(page, "cn.example.bare");
        ASSERT_NE(bare, nullptr);
        EXPECT_TRUE(badgeRisks(*bare).empty());
        // A card says there is nothing to grant; a row says nothing.
        EXPECT_EQ(bare->findChild<TessraText*>(QStringLiteral("noPermissions")) != nullptr,
                  layout == MarketPage::Layout::grid);
        EXPECT_EQ(five->style(), layout == MarketPage::Layout::grid ? MarketPluginView::Style::card
                                                                    : MarketPluginView::Style::row);
    }
}

// Follows one entry from Install through progress to Open. The `bravo` pointer is taken once and
// used to the end, so the test also relies on the entry keeping its widget while its state
// changes.
TEST_F(MarketPageTest, AnInstallFromACardShowsItsProgressThenTheOpenButtonAndTheToast)
{
    publishThree();
    TessraAppModel& model = startModel();
    MarketPage& page = showPage(model);
    ASSERT_TRUE(handleEventsUntil([&] { return entryOf(page, "cn.example.bravo") != nullptr; }));
    MarketPluginView* bravo = entryOf(page, "cn.example.bravo");

    // The gate is closed before the click. Otherwise the install could finish before the progress
    // text, the busy indicator and the missing button had been looked at.
    probe->close("installFromRepository");
    QAbstractButton* install = buttonOf(*bravo, QStringLiteral("installButton"));
    ASSERT_NE(install, nullptr);
    QTest::mouseClick(install, Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return textOf(*bravo, "progressText") == host("app.progress.preparing"); }));
    EXPECT_NE(bravo->findChild<QWidget*>(QStringLiteral("busyIndicator")), nullptr);
    EXPECT_EQ(buttonOf(*bravo, QStringLiteral("installButton")), nullptr) << "no button while busy";
    // The other entries stay free to install.
    EXPECT_NE(buttonOf(*entryOf(page, "cn.example.charlie"), QStringLiteral("installButton")), nullptr);

    // Waits until the call has really arrived at the gate. The progress text alone shows that the
    // model is busy, not that the container call was made.
    ASSERT_TRUE(probe->awaitHeld("installFromRepository"));
    probe->open("installFromRepository");
    ASSERT_TRUE(settled());
    // An idle model does not prove that the entry has already been redrawn, so the button gets its
    // own wait before it is dereferenced.
    ASSERT_TRUE(handleEventsUntil([&] { return buttonOf(*bravo, QStringLiteral("openButton")) != nullptr; }));
    EXPECT_TRUE(buttonOf(*bravo, QStringLiteral("openButton"))->isEnabled());
    EXPECT_NE(bravo->findChild<QWidget*>(QStringLiteral("installedPill")), nullptr);
    ASSERT_TRUE(model.toasts().toast());
    EXPECT_EQ(model.toasts().toast()->style, TessraToast::Style::success);
    EXPECT_TRUE(model.toasts().toast()->text.contains(QStringLiteral("Bravo")));

    // Opening a plug-in is checked through the model's selection, since this test shows the market
    // page alone and no tool page.
    QTest::mouseClick(buttonOf(*bravo, QStringLiteral("openButton")), Qt::LeftButton);
    EXPECT_EQ(model.selection(), TessraAppModel::Selection::tool("cn.example.bravo"));
}

// The sheet is opened by the model's request, not by a click on the page. The presenter has to
// exist before openPlugin(), because it reacts to the change signal and does not look at a request
// made earlier.
TEST_F(MarketPageTest, ADeepLinkOpensTheInstallSheetWhoseInstallWaitsWhileThePluginIsBusy)
{
    publishThree();
    TessraAppModel& model = startModel();
    MarketPage& page = showPage(model);
    SheetPresenter sheets(model, *window);

    model.openPlugin("cn.example.alpha");
    ASSERT_TRUE(handleEventsUntil([&] { return sheets.installSheet() != nullptr; }));
    EXPECT_EQ(model.selection().page, TessraAppModel::Selection::Page::market);
    // The pointer is kept for the rest of the test, so the install that runs in the background
    // must not replace this sheet.
    InstallSheet* sheet = sheets.installSheet();
    EXPECT_EQ(textOf(*sheet, "sheetTitle"), QStringLiteral("Alpha"));
    // The sheet is expected to show the capability's display name, not the raw id hosts.write from
    // the manifest.
    EXPECT_EQ(textOf(*sheet, "capabilityName"), QString::fromStdString(displayName(Capability::hostsWrite)));
    EXPECT_EQ(textOf(*sheet, "labelText"), QStringLiteral("v1.0.0"));
    ASSERT_NE(buttonOf(*sheet, QStringLiteral("installButton")), nullptr);
    EXPECT_TRUE(buttonOf(*sheet, QStringLiteral("installButton"))->isEnabled());

    // An install of the same plug-in started on its card holds the sheet's Install back.
    probe->close("installFromRepository");
    // Started on the model directly because the sheet is open. marketEntry() is dereferenced
    // without a check, which holds because publishThree() ran before the first refresh.
    model.install(*model.marketEntry("cn.example.alpha"), std::nullopt);
    // buttonOf() finds visible buttons and its result is dereferenced here, so the button has to
    // stay visible while it is disabled. Hiding it during an install would crash this wait instead
    // of failing it.
    ASSERT_TRUE(handleEventsUntil([&] { return !buttonOf(*sheet, QStringLiteral("installButton"))->isEnabled(); }));
    probe->open("installFromRepository");
    ASSERT_TRUE(settled());
    // Read without a further wait, so the sheet has to have followed the model by the time the
    // model is idle.
    EXPECT_TRUE(buttonOf(*sheet, QStringLiteral("installButton"))->isEnabled());
    EXPECT_NE(entryOf(page, "cn.example.alpha"), nullptr) << "the market stays under the sheet";
}

// Covers the path with a grant: the click on Install leads to a permission request, the presenter
// turns that into a sheet, and the grant lets the install go on.
TEST_F(MarketPageTest, AHighRiskPluginGoesThroughThePermissionSheetAndInstallsAfterGrant)
{
    publishThree();
    TessraAppModel& model = startModel();
    MarketPage& page = showPage(model);
    SheetPresenter sheets(model, *window);
    ASSERT_TRUE(handleEventsUntil([&] { return entryOf(page, "cn.example.alpha") != nullptr; }));

    QTest::mouseClick(buttonOf(*entryOf(page, "cn.example.alpha"), QStringLiteral("installButton")), Qt::LeftButton);
    // Waiting for the sheet also proves that the request was raised, since the presenter makes a
    // PermissionSheet in answer to permissionRequestChanged and returns it only while it is
    // visible.
    ASSERT_TRUE(handleEventsUntil([&] { return sheets.permissionSheet() != nullptr; }));
    PermissionSheet* sheet = sheets.permissionSheet();
    EXPECT_FALSE(model.installation("cn.example.alpha")) << "nothing installed before the grant";
    EXPECT_EQ(textOf(*sheet, "sheetTitle"), host("components.permission.installTitle"));
    // Unlike the check on the install sheet's capabilityName, this one reads the label with the
    // raw id, so both the id and the readable name are covered between the two tests.
    EXPECT_EQ(textOf(*sheet, "capabilityID"), QStringLiteral("hosts.write"));
    EXPECT_EQ(badgeRisks(*sheet), std::vector<PermissionRisk>{PermissionRisk::high});

    QTest::mouseClick(buttonOf(*sheet, QStringLiteral("grantButton")), Qt::LeftButton);
    // Checked with no event handling in between, so the request has to be cleared inside the click
    // itself. The installation may come later and is waited for below.
    EXPECT_FALSE(model.permissionRequest()) << "granting closes the sheet at once";
    ASSERT_TRUE(handleEventsUntil([&] { return model.installation("cn.example.alpha").has_value(); }));
    ASSERT_TRUE(settled());
    // Read after settled(), so the record is the final one and not one seen while the install or
    // the refresh was still at work. The grant must be stored with the installation, not merely
    // accepted by the sheet.
    const auto granted = model.installation("cn.example.alpha")->grantedPermissions;
    EXPECT_NE(std::ranges::find(granted, "hosts.write"), granted.end());
    EXPECT_EQ(sheets.permissionSheet(), nullptr);
}

// Takes the name from the card once and compares the install sheet, the permission sheet, the
// installation and the toast with it, so all of them have to pick the same source for the name.
TEST_F(MarketPageTest, TheSheetsOfferThePluginUnderTheNameItsCardShowsAndItIsInstalledUnderIt)
{
    // The catalogue entry keeps the name of its first version; the newest version renamed it.
    local.publish(marketManifest("cn.example.renamed", "Old Name"));
    // The same id is published a second time as 1.1.0. The high risk is declared by the newer
    // version, so a permission sheet appearing also shows that the newest manifest is the one
    // being installed.
    local.publish(marketManifest("cn.example.renamed", "New Name", {declaration("hosts.write", PermissionRisk::high)},
                                 "1.1.0"));
    TessraAppModel& model = startModel();
    MarketPage& page = showPage(model);
    SheetPresenter sheets(model, *window);
    ASSERT_TRUE(handleEventsUntil([&] { return entryOf(page, "cn.example.renamed") != nullptr; }));
    const QString cardName = textOf(*entryOf(page, "cn.example.renamed"), "entryName");
    EXPECT_EQ(cardName, QStringLiteral("New Name"));

    model.openPlugin("cn.example.renamed");
    ASSERT_TRUE(handleEventsUntil([&] { return sheets.installSheet() != nullptr; }));
    EXPECT_EQ(textOf(*sheets.installSheet(), "sheetTitle"), cardName);
    // Here the install starts from the sheet's own button, not from the card, so the step from the
    // install sheet to the permission sheet is covered as well.
    QTest::mouseClick(buttonOf(*sheets.installSheet(), QStringLiteral("installButton")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return sheets.permissionSheet() != nullptr; }));
    EXPECT_EQ(textOf(*sheets.permissionSheet(), "sheetPluginName"), cardName);

    QTest::mouseClick(buttonOf(*sheets.permissionSheet(), QStringLiteral("grantButton")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return model.installation("cn.example.renamed").has_value(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(QString::fromStdString(model.installation("cn.example.renamed")->name()), cardName);
    ASSERT_TRUE(model.toasts().toast());
    EXPECT_EQ(model.toasts().toast()->style, TessraToast::Style::success);
    EXPECT_TRUE(model.toasts().toast()->text.contains(cardName));
}

// Bravo is used because it declares no permissions, so the click leads straight to the failing
// call with no sheet in between.
TEST_F(MarketPageTest, AFailedInstallShowsTheErrorAndLeavesTheInstalledListAsItWas)
{
    publishThree();
    TessraAppModel& model = startModel();
    MarketPage& page = showPage(model);
    ASSERT_TRUE(handleEventsUntil([&] { return entryOf(page, "cn.example.bravo") != nullptr; }));
    // Copied before the click, so the later comparison covers the whole list and would notice a
    // changed entry as well as an added one.
    const auto before = model.installed();
    const TessraError failure = TessraError::operationFailed("the disk is full");
    // Set before the click, so the call already meets the failure. The exception carries a
    // TessraError, and its what() text is what the toast is expected to repeat unchanged.
    probe->fail("installFromRepository", std::make_exception_ptr(failure));

    QTest::mouseClick(buttonOf(*entryOf(page, "cn.example.bravo"), QStringLiteral("installButton")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return model.toasts().toast().has_value(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(model.toasts().toast()->style, TessraToast::Style::error);
    EXPECT_EQ(model.toasts().toast()->text, QString::fromUtf8(failure.what()));
    EXPECT_EQ(model.installed(), before);
    // The entry has to offer Install again after the failure, so that the user can retry.
    EXPECT_NE(buttonOf(*entryOf(page, "cn.example.bravo"), QStringLiteral("installButton")), nullptr);
}

// Nothing is published before startModel(), so the page begins with an empty market.
TEST_F(MarketPageTest, TheRefreshButtonWaitsForARunningRefreshAndAnEmptyMarketGivesWayToEntries)
{
    TessraAppModel& model = startModel();
    MarketPage& page = showPage(model);
    auto* empty = page.findChild<ContentUnavailableView*>(QStringLiteral("marketEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->height(), MarketPage::kEmptyHeight);
    EXPECT_EQ(empty->title(), host("market.empty.title"));

    // Publishing changes the repository but not the model. The entry becomes visible through the
    // refresh that the click starts.
    local.publish(marketManifest("cn.example.bravo", "Bravo"));
    // Closed after startModel(), because that call waits for a refresh of its own to finish. With
    // the gate closed, the button can be seen disabled while the new refresh is held.
    probe->close("refreshAll");
    QAbstractButton* refresh = buttonOf(page, QStringLiteral("refreshButton"));
    ASSERT_NE(refresh, nullptr);
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return !refresh->isEnabled(); }));
    ASSERT_TRUE(probe->awaitHeld("refreshAll"));
    probe->open("refreshAll");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(refresh->isEnabled());
    // The placeholder is hidden, not looked up anew: `empty` still points to the same view, which
    // has to outlive the arrival of entries.
    EXPECT_FALSE(empty->isVisible());
    EXPECT_NE(entryOf(page, "cn.example.bravo"), nullptr);
}

// Runs against the repository that the build writes, so the samples must have been built before
// this test. The set has to hold exactly two plug-ins, and the ids below have to match them.
TEST_F(MarketPageTest, TheBuildsSampleRepositoryInstallsFromTheMarket)
{
    const RepositoryConfig samples{.id = "samples",
                                   .name = "Tessra samples",
                                   .kind = RepositoryKind::local,
                                   .location = std::string(TESSRA_BUILD_DIR) + "/examples/repository",
                                   .trust = RepositoryTrust::developer,
                                   .enabled = true};
    // Does by hand what startModel() does, because that helper would save the configuration of the
    // `local` repository instead. The list is saved before the model is made, so the model starts
    // with the samples as its configured repository.
    RepositoryConfigStore(PluginPaths(dataRoot()), {}).save({samples});
    appModel = std::make_unique<TessraAppModel>([this](const RepositoryConfig& defaultRepository) {
        return std::make_unique<RecordingServices>(ContainerServices::start(defaultRepository), probe);
    });
    ASSERT_TRUE(refreshed());
    MarketPage& page = showPage(*appModel);
    // Made before the clicks, so that the permission request of the second install finds a
    // presenter already connected.
    SheetPresenter sheets(*appModel, *window);
    ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 2; }));

    // This sample is expected to install without a sheet. If it declared a permission that needs a
    // grant, the wait for its installation would run out.
    QTest::mouseClick(buttonOf(*entryOf(page, "cn.tessra.samples.notes"), QStringLiteral("installButton")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return appModel->installation("cn.tessra.samples.notes").has_value(); }));
    // The first install has to end completely before the second starts, so the two do not overlap.
    ASSERT_TRUE(settled());

    QTest::mouseClick(buttonOf(*entryOf(page, "cn.tessra.samples.hosts"), QStringLiteral("installButton")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return sheets.permissionSheet() != nullptr; }));
    QTest::mouseClick(buttonOf(*sheets.permissionSheet(), QStringLiteral("grantButton")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return appModel->installation("cn.tessra.samples.hosts").has_value(); }));
    ASSERT_TRUE(settled());
}

// Fixture for tests over fake services. Each test makes its own model from the state it needs, so
// there is no model member and the helpers take the model as an argument.
class MarketFakeTest : public WindowTest {
protected:
    MarketPage& showPage(TessraAppModel& model, QSize size = {1180, 760})
    {
        auto* page = new MarketPage(&model);
        window = &showInWindow(page, size);
        return *page;
    }
    /// Runs a forced refresh to its end.
    [[nodiscard]] static bool refreshed(TessraAppModel& model)
    {
        bool done = false;
        model.refresh(true, [&done] { done = true; });
        return handleEventsUntil([&done] { return done; });
    }
    QWidget* window = nullptr;
};

// Checks in both layouts that the number of built widgets depends on the view and not on the size
// of the catalogue.
TEST_F(MarketFakeTest, OnlyTheEntriesInViewAreBuiltAndScrollingBuildsTheRest)
{
    FakeModel fake = makeModel([](FakeServices& services) {
        std::vector<CatalogPluginSource> catalog;
        // Numbering from 10000 gives all names five digits, so sorting them as text matches
        // sorting by number: P10000 comes first and P11999 last. Counting from 0 would place P10
        // before P2.
        for (int index = 0; index < 2000; ++index)
            catalog.push_back(catalogEntry("cn.example.p" + std::to_string(10000 + index), "P" + std::to_string(10000 + index)));
        services.setCatalog(std::move(catalog));
    });
    bool done = false;
    fake.model->refresh(true, [&done] { done = true; });
    // Every entry's icon is asked for, one after another.
    ASSERT_TRUE(handleEventsUntil([&done] { return done; }, 120000));
    MarketPage& page = showPage(*fake.model);

    for (const auto layout : {MarketPage::Layout::grid, MarketPage::Layout::list}) {
        page.setMarketLayout(layout);
        ASSERT_TRUE(handleEventsUntil([&] { return !page.entries()->builtEntries().empty(); }));
        const auto first = page.entries()->builtEntries();
        // The bound is loose on purpose of layout: what matters is that a few dozen widgets at
        // most stand for 2000 entries, not how many fit this window exactly.
        EXPECT_LT(first.size(), 40u);
        EXPECT_EQ(first.front()->source().id(), "cn.example.p10000");

        auto* scrollArea = page.findChild<QScrollArea*>(QStringLiteral("marketScrollArea"));
        QScrollBar* scrollBar = scrollArea->verticalScrollBar();
        // The scroll position is set again on each poll, because maximum() can grow between two
        // polls. A single jump to an early maximum would stop short of the last entry.
        ASSERT_TRUE(handleEventsUntil([&] {
            // The scroll range follows the layout switch once the scroll area has laid it out.
            scrollBar->setValue(scrollBar->maximum());
            const auto built = page.entries()->builtEntries();
            return !built.empty() && built.back()->source().id() == "cn.example.p11999";
        }));
        EXPECT_LT(page.entries()->builtEntries().size(), 40u) << "entries out of view are let go";
        // entryOf() searches the whole page for visible entries, so this also fails if the first
        // entry had been kept outside the built list.
        EXPECT_EQ(entryOf(page, "cn.example.p10000"), nullptr);
        // Back to the top, so that the pass for the list layout again starts with the first entry
        // in view.
        scrollArea->verticalScrollBar()->setValue(0);
    }
}

// Checks the column rule twice: on the page as it is laid out, and as a pure function of the
// width.
TEST_F(MarketFakeTest, TheGridFitsColumnsOfAtLeastTheMinimumWidthAndTheSwitchChangesTheStyle)
{
    FakeModel fake = makeModel([](FakeServices& services) {
        services.setCatalog({catalogEntry("cn.example.a", "A"), catalogEntry("cn.example.b", "B"),
                             catalogEntry("cn.example.c", "C"), catalogEntry("cn.example.d", "D")});
    });
    bool done = false;
    fake.model->refresh(true, [&done] { done = true; });
    ASSERT_TRUE(handleEventsUntil([&done] { return done; }));
    MarketPage& page = showPage(*fake.model, {1180, 760});
    ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 4; }));

    const int width = page.entries()->width();
    // Compares with the width the grid really got, not with the window's 1180, since margins and a
    // scroll bar may take part of that.
    EXPECT_EQ(page.entries()->columns(), MarketEntryGrid::columnCount(width));
    for (MarketPluginView* card : page.entries()->builtEntries()) {
        EXPECT_GE(card->width(), MarketEntryGrid::kMinimumCardWidth);
        EXPECT_EQ(card->height(), MarketPluginView::cardHeight());
    }
    struct Case {
        int width;
        int columns;
    };
    // The widths sit on the edges of the rule. They fit cards of 336 with a gap of 14: two need 2
    // * 336 + 14 = 686, so 685 still gives one column, and three need 3 * 336 + 2 * 14 = 1036. A
    // width of 100 is less than one card and still gives one column, not zero.
    for (const Case& row : {Case{100, 1}, Case{336, 1}, Case{685, 1}, Case{686, 2}, Case{1036, 3}})
        EXPECT_EQ(MarketEntryGrid::columnCount(row.width), row.columns) << row.width;

    auto* layoutSwitch = page.findChild<TessraGlassSegmentedControl*>(QStringLiteral("layoutSwitch"));
    ASSERT_NE(layoutSwitch, nullptr);
    // The segment at index 1 is the list. Reordering the segments would make this click choose
    // another layout.
    QTest::mouseClick(layoutSwitch->segments().at(1), Qt::LeftButton);
    EXPECT_EQ(page.marketLayout(), MarketPage::Layout::list);
    ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 4; }));
    for (MarketPluginView* row : page.entries()->builtEntries())
        EXPECT_EQ(row->style(), MarketPluginView::Style::row);

    // A page made anew starts in the grid.
    MarketPage& again = showPage(*fake.model);
    EXPECT_EQ(again.marketLayout(), MarketPage::Layout::grid);
}

// Sets up one entry for each state and checks the buttons and pills against a table. All five
// share one page, so a state leaking from one entry to another would show.
TEST_F(MarketFakeTest, EntryStatesDecideTheActionArea)
{
    FakeModel fake = makeModel([&](FakeServices& services) {
        services.setCatalog({catalogEntry("cn.example.fresh", "Fresh"), catalogEntry("cn.example.current", "Current"),
                             catalogEntry("cn.example.outdated", "Outdated"), catalogEntry("cn.example.off", "Off"),
                             catalogEntry("cn.example.beta", "Beta only", {declaration("hosts.write", PermissionRisk::high)},
                                          UpdateChannel::beta)});
        // Fresh and Beta only are left out here, which makes them the two entries that offer
        // Install.
        services.setInstalled({fakeInstallation("cn.example.current", "Current"),
                               fakeInstallation("cn.example.outdated", "Outdated"),
                               fakeInstallation("cn.example.off", "Off", "1.0.0", false)});
        // The entry named Off gets no navigation entry. Its row in the table expects the Open
        // button to be there but disabled, along with the installed pill.
        services.setNavigationEntries({fakeNavigationEntry("cn.example.current", "Current"),
                                       fakeNavigationEntry("cn.example.outdated", "Outdated")});
        services.setUpdates({updateOf("cn.example.outdated")});
    });
    bool done = false;
    fake.model->refresh(true, [&done] { done = true; });
    ASSERT_TRUE(handleEventsUntil([&done] { return done; }));
    MarketPage& page = showPage(*fake.model);
    ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 5; }));

    struct Case {
        std::string id;
        // The flags in each row follow this order. The outdated entry, for example, has install
        // false and the other five true: it can be opened and updated, and shows both pills.
        bool install, open, openEnabled, update, installedPill, updatePill;
    };
    const std::vector<Case> cases{
        {"cn.example.fresh", true, false, false, false, false, false},
        {"cn.example.current", false, true, true, false, true, false},
        {"cn.example.outdated", false, true, true, true, true, true},
        {"cn.example.off", false, true, false, false, true, false},
        {"cn.example.beta", true, false, false, false, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.id);
        MarketPluginView* entry = entryOf(page, row.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(buttonOf(*entry, QStringLiteral("installButton")) != nullptr, row.install);
        QAbstractButton* open = buttonOf(*entry, QStringLiteral("openButton"));
        EXPECT_EQ(open != nullptr, row.open);
        // Whether the button may be pressed is compared only if it exists. For rows without one,
        // openEnabled is false and has no effect.
        if (open) {
            EXPECT_EQ(open->isEnabled(), row.openEnabled);
        }
        EXPECT_EQ(buttonOf(*entry, QStringLiteral("updateButton")) != nullptr, row.update);
        EXPECT_EQ(entry->findChild<QWidget*>(QStringLiteral("installedPill")) != nullptr, row.installedPill);
        EXPECT_EQ(entry->findChild<QWidget*>(QStringLiteral("updatePill")) != nullptr, row.updatePill);
    }

    // Only beta versions: catalogue texts, no size, no risks, the catalogue's version.
    MarketPluginView* beta = entryOf(page, "cn.example.beta");
    // The beta version does declare hosts.write with high risk, yet the entry is expected to show
    // no permissions and no size. Details of a version outside the chosen channel must not be
    // shown as if Install would bring them.
    EXPECT_EQ(textOf(*beta, "entryName"), QStringLiteral("Beta only"));
    EXPECT_EQ(beta->findChild<TessraText*>(QStringLiteral("entrySize")), nullptr);
    EXPECT_NE(beta->findChild<TessraText*>(QStringLiteral("noPermissions")), nullptr);
    EXPECT_EQ(textOf(*beta, "entryVersion"), QStringLiteral("v1.0.0"));
    // The default size of 1'500'000 bytes reads as 1.5 MB because the units are decimal; with
    // steps of 1024 it would be about 1.4.
    EXPECT_EQ(textOf(*entryOf(page, "cn.example.fresh"), "entrySize"), QStringLiteral("1.5 MB"));

    QTest::mouseClick(buttonOf(*entryOf(page, "cn.example.outdated"), QStringLiteral("updateButton")), Qt::LeftButton);
    ASSERT_TRUE(handleEventsUntil([&] { return fake.services->count("updateFromRepository") == 1; }));
    // Lets the update end, so the test does not finish while the model is still busy.
    ASSERT_TRUE(handleEventsUntil([&] { return fake.model->busy().empty(); }));
}

// Measures the title line, the description and the action area in each language and both layouts,
// for a very long and a very short name.
TEST_F(MarketFakeTest, TitleLinesStayOneLineTheNameElidesBeforeThePills)
{
    const std::string longName = "Outdated Notes Keeper for Teams, Families, Schools, Clubs and Every Other Group of People Anywhere";
    const std::string longDescription = "Keeps your notes in order, syncs them between all of your machines, "
                                        "shares them with your team and keeps every earlier version of each one.";
    // The pills carry translated texts, so the room left for the name changes with the language.
    // Each pass makes its own model and window.
    inEachLanguage([&](const std::string&) {
        FakeModel fake = makeModel([&](FakeServices& services) {
            CatalogPluginSource wordy = catalogEntry("cn.example.long", longName);
            wordy.plugin.versions.front().manifest.description = longDescription;
            services.setCatalog({wordy, catalogEntry("cn.example.short", "Ok")});
            services.setInstalled({fakeInstallation("cn.example.long", longName), fakeInstallation("cn.example.short", "Ok")});
            // Both entries are installed and have an update, so both carry the full set of state
            // pills and differ in their texts alone.
            services.setUpdates({updateOf("cn.example.long"), updateOf("cn.example.short")});
        });
        bool done = false;
        fake.model->refresh(true, [&done] { done = true; });
        ASSERT_TRUE(handleEventsUntil([&done] { return done; }));
        // Narrower than the default 1180, which leaves less room for the title line.
        MarketPage& page = showPage(*fake.model, {1000, 760});

        struct Case {
            MarketPage::Layout layout;
            int descriptionLines;
        };
        for (const Case& row : {Case{MarketPage::Layout::grid, 2}, Case{MarketPage::Layout::list, 1}}) {
            page.setMarketLayout(row.layout);
            // The count alone would not do: it is 2 before the switch as well, so the wait could
            // end on the entries of the former layout. The style tells which layout they were
            // built for.
            ASSERT_TRUE(handleEventsUntil([&] {
                const auto built = page.entries()->builtEntries();
                return built.size() == 2 && built.front()->style() == (row.layout == MarketPage::Layout::grid
                                                                              ? MarketPluginView::Style::card
                                                                              : MarketPluginView::Style::row);
            }));
            // Lets pending layout events run, because the checks below read positions and sizes.
            QApplication::processEvents();
            for (const std::string id : {"cn.example.long", "cn.example.short"}) {
                SCOPED_TRACE(id + (row.layout == MarketPage::Layout::grid ? " card" : " row"));
                MarketPluginView* entry = entryOf(page, id);
                ASSERT_NE(entry, nullptr);
                auto* name = entry->findChild<TessraText*>(QStringLiteral("entryName"));
                // Both rectangles are mapped into the entry, since the name and the pills need not
                // share a parent and their own geometries might not be comparable.
                const QRect nameRect = rectIn(*name, *entry);
                if (id == "cn.example.long") {
                    // The name gives way first, and keeps a few characters.
                    EXPECT_NE(name->text(), name->fullText());
                    // U+2026 is the ellipsis, so the shortened name has to end visibly cut and not
                    // just stop.
                    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
                    EXPECT_GE(name->width(), TitleLineLayout::kNameMinimumWidth);
                } else {
                    EXPECT_TRUE(showsWholeText(*name)) << name->text().toStdString();
                }
                const auto pills = entry->findChildren<StatusPill*>();
                // A card carries one pill more than a row for the same entry, so the expected
                // count depends on the layout.
                EXPECT_EQ(pills.size(), row.layout == MarketPage::Layout::grid ? 3 : 2);
                for (StatusPill* pill : pills) {
                    SCOPED_TRACE(pill->objectName().toStdString());
                    EXPECT_TRUE(showsWholeText(*pill->label())) << pill->label()->text().toStdString();
                    EXPECT_GE(pill->width(), pill->sizeHint().width());
                    const QRect pillRect = rectIn(*pill, *entry);
                    EXPECT_FALSE(pillRect.intersects(nameRect));
                    // QRect::right() is the last pixel inside the rectangle, left + width - 1, so
                    // this together with the intersection check allows a pill to touch the name
                    // but not to cover it.
                    EXPECT_GE(pillRect.left(), nameRect.right());
                    EXPECT_TRUE(entry->rect().contains(pillRect));
                    // One line: every pill stands beside the name.
                    EXPECT_TRUE(nameRect.contains(QPoint(nameRect.center().x(), pillRect.center().y())));
                }
                auto* description = entry->findChild<TessraText*>(QStringLiteral("entryDescription"));
                const int lineHeight = QFontMetrics(description->font()).height();
                // The label has to be at least as tall as its text needs at this width, or the
                // last line would be cut off.
                EXPECT_GE(description->height(), description->heightForWidth(description->width()));
                if (id == "cn.example.long") {
                    EXPECT_NE(description->text(), description->fullText());
                    EXPECT_GE(description->height(), row.descriptionLines * lineHeight);
                }
                // Bounds the height from above, for the short entry too. A card must stay below
                // three line heights and a row below two, which leaves room for rounding but not
                // for a further line.
                EXPECT_LT(description->height(), (row.descriptionLines + 1) * lineHeight);
                for (const char* part : {"entryDescription", "entryVersion", "actionArea"}) {
                    auto* widget = entry->findChild<QWidget*>(QString::fromLatin1(part));
                    ASSERT_NE(widget, nullptr) << part;
                    EXPECT_TRUE(entry->rect().contains(rectIn(*widget, *entry))) << part;
                }
                if (row.layout == MarketPage::Layout::grid) {
                    EXPECT_EQ(entry->height(), MarketPluginView::cardHeight());
                }
            }
        }
        // Rows with a long name and with a short one stand alike.
        EXPECT_EQ(entryOf(page, "cn.example.long")->height(), entryOf(page, "cn.example.short")->height());
        // The model is local to this lambda, so the page that was given it goes first, and the
        // next language starts without an old window.
        destroyWindows();
    });
}

// Uses the grid, the layout a new page starts in, and checks that a taller font neither cuts the
// description nor pushes other parts out of the card.
TEST_F(MarketFakeTest, ACardShowsBothLinesOfAChineseDescriptionWhole)
{
    const std::string chinese = "整理你的笔记，在所有设备之间同步，与团队共享，并保留每一条笔记的每一个早先版本，随时可以找回。"
                                "整理你的笔记，在所有设备之间同步，与团队共享。";
    inEachLanguage([&](const std::string&) {
        FakeModel fake = makeModel([&](FakeServices& services) {
            CatalogPluginSource wordy = catalogEntry("cn.example.notes", "笔记");
            wordy.plugin.versions.front().manifest.description = chinese;
            wordy.plugin.publisher.name = "示例团队";
            services.setCatalog({wordy});
        });
        bool done = false;
        fake.model->refresh(true, [&done] { done = true; });
        ASSERT_TRUE(handleEventsUntil([&done] { return done; }));
        MarketPage& page = showPage(*fake.model, {1000, 760});
        ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 1; }));
        QApplication::processEvents();
        MarketPluginView* card = entryOf(page, "cn.example.notes");
        ASSERT_NE(card, nullptr);
        auto* description = card->findChild<TessraText*>(QStringLiteral("entryDescription"));
        ASSERT_NE(description, nullptr);
        // The text must be elided for this test to mean anything. A description short enough to
        // fit might take a single line and would not test the height of two.
        EXPECT_NE(description->text(), description->fullText()) << "the description fills its two lines";
        // Two lines of the CJK font, which is taller than the window font's own metrics.
        EXPECT_GE(description->height(), description->heightForWidth(description->width()));
        const QRect descriptionRect = rectIn(*description, *card);
        for (const char* part : {"entryName", "entryPublisher", "permissionLine", "entryVersion", "actionArea"}) {
            auto* widget = card->findChild<QWidget*>(QString::fromLatin1(part));
            ASSERT_NE(widget, nullptr) << part;
            const QRect rect = rectIn(*widget, *card);
            EXPECT_TRUE(card->rect().contains(rect)) << part;
            // The name and the publisher need not lie below the description, so for these two the
            // test asks only that they stay inside the card.
            if (std::string(part) != "entryName" && std::string(part) != "entryPublisher")
                EXPECT_GT(rect.top(), descriptionRect.bottom()) << part << " lies below the description";
        }
        // Taken before the windows are destroyed. The file name is the same in each language pass.
        saveScreenshot(*card, "market-card-chinese");
        destroyWindows();
    });
}

// Catalogue texts come from whoever publishes a plug-in, so tags in them have to appear as typed
// and must not be interpreted.
TEST_F(MarketFakeTest, CatalogueTextIsShownAsPlainTextAndRefusedIconBytesShowTheCategorySymbol)
{
    // Holds a formatting tag and an image that points to a local file. Shown as rich text, the
    // tags would vanish from the label and the image would be looked up.
    const std::string markup = "<b>x</b><img src=file:///etc/passwd>";
    FakeModel fake = makeModel([&](FakeServices& services) {
        // The same text is also the reason of a permission, which the card does not print but the
        // install sheet does.
        CatalogPluginSource hostile = catalogEntry("cn.example.hostile", markup,
                                                   {declaration("hosts.write", PermissionRisk::high, markup)});
        hostile.plugin.versions.front().manifest.name = markup;
        hostile.plugin.versions.front().manifest.description = markup;
        hostile.plugin.publisher.name = markup;
        services.setCatalog({hostile, catalogEntry("cn.example.picture", "Picture")});
        // Begins like a GIF file but has no picture behind the header, so the test covers bytes
        // that look like an image at first sight. The second entry gets real PNG bytes, to prove
        // that a good icon does come through.
        services.setIcon("cn.example.hostile", "GIF89a not a picture we read");
        services.setIcon("cn.example.picture", pngBytes());
    });
    bool done = false;
    fake.model->refresh(true, [&done] { done = true; });
    ASSERT_TRUE(handleEventsUntil([&done] { return done; }));
    MarketPage& page = showPage(*fake.model);
    ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 2; }));

    MarketPluginView* hostile = entryOf(page, "cn.example.hostile");
    for (const char* name : {"entryName", "entryPublisher", "entryDescription"}) {
        auto* label = hostile->findChild<TessraText*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->fullText(), QString::fromStdString(markup)) << name;
        // The full text would match even in a label that renders tags, so the format is checked as
        // well.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    EXPECT_FALSE(hostile->findChild<PluginIconView*>(QStringLiteral("entryIcon"))->isShowingPicture());
    EXPECT_TRUE(entryOf(page, "cn.example.picture")->findChild<PluginIconView*>(QStringLiteral("entryIcon"))->isShowingPicture());

    // Built directly from a request holding the id, with no presenter. The sheet has to find the
    // name and the permissions in the model by itself.
    InstallSheet sheet(fake.model.get(), {"cn.example.hostile"}, window);
    sheet.show();
    EXPECT_EQ(textOf(sheet, "sheetTitle"), QString::fromStdString(markup));
    EXPECT_EQ(textOf(sheet, "capabilityReason"), QString::fromStdString(markup));
    EXPECT_EQ(sheet.findChild<TessraText*>(QStringLiteral("sheetTitle"))->textFormat(), Qt::PlainText);
}

// Replaces the catalogue under a shown page and checks that the widget of an entry present before
// and after is moved, not rebuilt.
TEST_F(MarketFakeTest, AnEntryKeepsItsWidgetAndHoverWhileTheListAroundItChanges)
{
    FakeModel fake = makeModel([](FakeServices& services) {
        services.setCatalog({catalogEntry("cn.example.c", "C"), catalogEntry("cn.example.d", "D")});
    });
    // Hides the fixture's helper of the same name and is bound to this test's model.
    const auto refreshed = [&] {
        bool done = false;
        fake.model->refresh(true, [&done] { done = true; });
        return handleEventsUntil([&done] { return done; });
    };
    ASSERT_TRUE(refreshed());
    MarketPage& page = showPage(*fake.model);
    ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 2; }));
    // A QPointer becomes null when its widget is deleted, so the check after the refresh notices a
    // rebuilt entry instead of reading freed memory.
    QPointer<MarketPluginView> kept = entryOf(page, "cn.example.c");
    ASSERT_TRUE(kept);
    const QRect before = kept->geometry();

    // Sent by hand, so the hover state does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), kept->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(kept, &enter);
    EXPECT_TRUE(kept->isHovering());

    // The list goes from C, D to A, C. C moves from the first place to the second, D disappears
    // and A is new, so one refresh covers keeping, removing and adding.
    fake.services->setCatalog({catalogEntry("cn.example.a", "A"), catalogEntry("cn.example.c", "C")});
    ASSERT_TRUE(refreshed());
    ASSERT_TRUE(handleEventsUntil([&] { return entryOf(page, "cn.example.a") != nullptr; }));
    EXPECT_EQ(entryOf(page, "cn.example.d"), nullptr);
    ASSERT_TRUE(kept) << "the entry that stays keeps its widget";
    EXPECT_EQ(entryOf(page, "cn.example.c"), kept.data());
    EXPECT_TRUE(kept->isHovering());
    // Needs at least two columns at the default window size. In a single column C would move down
    // and its left edge would stay the same.
    EXPECT_GT(kept->geometry().left(), before.left()) << "moved to its new place, the second column";

    // The hover state has to end in the normal way too, so a kept widget does not remain
    // highlighted.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(kept, &leave);
    EXPECT_FALSE(kept->isHovering());
}

// Changes one icon between two refreshes and watches through QPointers which widgets survive.
TEST_F(MarketFakeTest, AnIconThatArrivesLaterReplacesOnlyThatEntrysIcon)
{
    FakeModel fake = makeModel([](FakeServices& services) {
        services.setCatalog({catalogEntry("cn.example.late", "Late"), catalogEntry("cn.example.plain", "Plain")});
    });
    ASSERT_TRUE(refreshed(*fake.model));
    MarketPage& page = showPage(*fake.model);
    ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 2; }));
    // Looks the icon view up on each call, because the view itself may be replaced when its
    // picture arrives.
    const auto iconOf = [&](const char* id) { return entryOf(page, id)->findChild<PluginIconView*>(QStringLiteral("entryIcon")); };
    EXPECT_FALSE(iconOf("cn.example.late")->isShowingPicture());
    // This label and the icon of the other entry are the witnesses: if either were built anew, its
    // pointer would become null or differ from the one found later.
    const QPointer<TessraText> name = entryOf(page, "cn.example.late")->findChild<TessraText*>(QStringLiteral("entryName"));
    const QPointer<PluginIconView> plainIcon = iconOf("cn.example.plain");

    fake.services->setIcon("cn.example.late", pngBytes());
    ASSERT_TRUE(refreshed(*fake.model));
    // Read right after the refresh has reported its end, with no further wait, so the new icon has
    // to be in place by then.
    EXPECT_TRUE(iconOf("cn.example.late")->isShowingPicture());
    EXPECT_EQ(iconOf("cn.example.late")->size(), QSize(MarketPluginView::kCardIconSize, MarketPluginView::kCardIconSize));
    ASSERT_TRUE(name) << "the rest of the entry is not built again";
    EXPECT_EQ(entryOf(page, "cn.example.late")->findChild<TessraText*>(QStringLiteral("entryName")), name.data());
    EXPECT_EQ(iconOf("cn.example.plain"), plainIcon.data()) << "an unchanged icon is not decoded again";
    EXPECT_FALSE(iconOf("cn.example.plain")->isShowingPicture());

    // The switch makes rows that did not exist when the icon arrived, so they have to take it from
    // what the model holds.
    page.setMarketLayout(MarketPage::Layout::list);
    ASSERT_TRUE(handleEventsUntil([&] { return page.entries()->builtEntries().size() == 2; }));
    EXPECT_TRUE(iconOf("cn.example.late")->isShowingPicture()) << "a row made later shows the icon held";
}

// A plain TEST, since the mapping is a function of the category text and needs neither window nor
// model.
TEST(MarketCategorySymbol, MatchesTheKnownCategoriesExactly)
{
    struct Case {
        const char* category;
        const char* symbol;
    };
    // The match is case-sensitive: "network" has its own symbol, while "Network" falls back to the
    // general one, just as the unknown "games" does.
    for (const Case& row : {Case{"network", "globe.americas"}, Case{"files", "doc.text"},
                            Case{"productivity", "bolt.circle"}, Case{"system", "info.circle"},
                            Case{"Network", "puzzlepiece.extension"}, Case{"", "puzzlepiece.extension"},
                            Case{"games", "puzzlepiece.extension"}})
        EXPECT_EQ(categorySymbol(row.category), QString::fromLatin1(row.symbol)) << row.category;
}

} // namespace
} // namespace tessra::test
