/*
 * Drives the application manager page through its own widgets and compares what it shows with the
 * log, scan flags and sizes kept by a fake service. A test fills `fake` first, then calls
 * openPage, which hands the fake's calls to a new page that starts scanning by itself, and then
 * waits for the scan before it touches a card. Results arrive through the event loop, so checks on
 * them follow a wait, while filtering and button states are checked straight after the click.
 * Holding scans or sizes in the fake freezes the page midway. Trashing and cleaning are followed
 * through the toasts, the event log and the number of scans.
 */
#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/AppManager/AppManagerDetailSheet.h"
#include "Tessra/Pages/AppManager/AppManagerPage.h"
#include "Tessra/Pages/AppManager/AppManagerRow.h"
#include "Tessra/Pages/AppManager/AppManagerText.h"
#include "Tessra/Pages/AppManager/AppManagerTrashDialog.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Manager/LazyCardGrid.h"
#include "TessraBuiltins/WindowErrorText.h"

#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "Platform/PreferredLanguages.h"
#include "TessraBuiltins/Catalog/AppManagerPlugin.h"

#include "tests/Tessra/AppManagerPage/FakeAppManager.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// Four applications in scan order, one of them the system's.
std::vector<ManagedApplication> seedApps()
{
    // Where the path is left out the default serves: Alpha ends up at /Applications/Alpha.app,
    // which the detail sheet test compares. Calendar is the one missing from the list until the
    // system's applications are included.
    return {
        application("Alpha", "com.example.alpha", "2.0"),
        application("Bär", "com.example.baer", "1.0"),
        application("Calendar", "com.apple.calendar", "11.0", "/System/Applications/Calendar.app"),
        application("Delta", "org.example.delta", "3.1"),
    };
}

class AppManagerPageTest : public WindowTest {
protected:
    // The texts must be registered before a page is built or an expectation is formed: openPage
    // reads the title from this store, and the tests compare with AppManagerText strings instead
    // of fixed wording.
    AppManagerPageTest() { TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared()); }

    // Tests that open the page several times put a fresh fake here for each run, so its scans and
    // events start again from nothing.
    std::shared_ptr<FakeAppManager> fake = std::make_shared<FakeAppManager>();
    FakeModel model = makeModel();
    // Neither pointer owns its widget. After destroyWindows both are stale until openPage sets
    // them again.
    AppManagerPage* page = nullptr;
    QWidget* window = nullptr;
    // Copies of the toasts in the order they appeared. Each openPage call adds a connection, so
    // after a second call one toast is recorded more than once: check back() or empty(), not the
    // size.
    std::vector<TessraToast> toasts;

    // Runs even when an ASSERT has ended the test early, so a scan or size that was still held
    // does not stay blocked.
    void TearDown() override { fake->releaseAll(); }

    /// The page as the tool page holds it: under the toolbar, in a scroll area of its own.
    AppManagerPage& openPage(QSize size = {1180, 760})
    {
        // Connected before the page exists, so a toast from its very first scan would be recorded
        // too. The signal also fires with no current toast, and that adds nothing.
        QObject::connect(&model.model->toasts(), &TessraToastCenter::toastChanged, [this] {
            if (const auto& toast = model.model->toasts().toast())
                toasts.push_back(*toast);
        });
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The tool page's title: the plug-in's name in the language of its texts.
        const auto metadata = PluginLocalizationStore::shared().metadata(AppManagerPlugin::pluginID, PreferredLanguages::current());
        // Missing metadata and metadata without a name both lead to an empty title, not to a
        // failure.
        auto* toolbar = new PageToolbar(QString::fromStdString(metadata ? metadata->name.value_or(std::string()) : std::string()), root);
        column->addWidget(toolbar);
        auto* scroll = new QScrollArea(root);
        scroll->setObjectName(QStringLiteral("toolPage.scroll"));
        // Lets the stack follow the width of the viewport, so the cards are laid out for the
        // window size a test asks for.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* stack = new QWidget;
        auto* inner = new QVBoxLayout(stack);
        inner->setContentsMargins(22, 22, 22, 22);
        // The page gets the toolbar as well as its parent, although the toolbar lies outside the
        // scroll area. The fake's calls are fixed here, so replacing `fake` later does not affect
        // a page already open.
        page = new AppManagerPage(model.model.get(), toolbar, fake->calls(), stack);
        inner->addWidget(page);
        // Takes up the spare height, so a short page stays at the top.
        inner->addStretch(1);
        scroll->setWidget(stack);
        column->addWidget(scroll, 1);
        window = &showInWindow(root, size);
        return *page;
    }

    // True at once when no scan is running, so it must follow something that has already put the
    // page into loading. Opening the page and clicking refresh both do so before they return.
    bool waitForScan() { return handleEventsUntil([&] { return !page->isLoading(); }); }
    // Accepts more than `count` as well, since several sizes may arrive before the condition is
    // looked at again.
    bool waitForSizes(std::size_t count) { return handleEventsUntil([&] { return page->sizes().size() >= count; }); }

    [[nodiscard]] std::vector<std::string> shownNames() const
    {
        std::vector<std::string> names;
        for (int index = 0; index < page->cardGrid()->count(); ++index) {
            // A position without a card gives "?", so the names after it keep their places and the
            // comparison shows where the gap is.
            AppManagerRow* card = page->cardAt(index);
            names.push_back(card != nullptr ? card->app().name : "?");
        }
        return names;
    }

    template <class Widget = QAbstractButton>
    Widget* find(const QString& name) const
    {
        // Searches from the window, not the page, so that controls in the toolbar are found too. A
        // missing widget is recorded by name and null is returned; ASSERT cannot be used in a
        // function that returns a value.
        auto* found = window->findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void type(const QString& query) { find<QLineEdit>(QStringLiteral("appManager.search"))->setText(query); }

    /// Asks to trash the card at `index` and chooses `button` in the confirmation.
    void trashFromCard(int index, const char* button)
    {
        // The pending application is set while the confirmation is open and cleared before the
        // button's click returns, for cancel as well as for the two trash buttons. An ASSERT here
        // ends only this helper; the calling test goes on.
        page->cardAt(index)->findChild<QAbstractButton*>(QStringLiteral("action.trash"))->click();
        auto* dialog = page->findChild<AppManagerTrashDialog*>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(page->pendingTrash().has_value());
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        EXPECT_FALSE(page->pendingTrash().has_value());
    }
};

// The filter looks for the query anywhere in the name or the identifier and works on the list
// already scanned, so no case in the table needs a new scan.
TEST_F(AppManagerPageTest, TheFilterKeepsScanOrderAndMatchesNamesAndIdentifiersOnly)
{
    fake->apps = seedApps();
    // "7.7.7" and "zulu" occur only in this version and this path, so a hit for either could come
    // from no other field.
    fake->apps.push_back(application("Echo", "net.example.echo", "7.7.7", "/opt/apps/zulu/Echo.app"));
    openPage();
    ASSERT_TRUE(waitForScan());
    EXPECT_EQ(fake->scans(), std::vector<bool>{false}) << "the first scan leaves the system out";
    // Calendar is not in the list yet, which matters for the "al" cases: its name contains "al"
    // and would match beside Alpha. "bar" finds nothing because Bär's identifier spells it "baer",
    // and "ORG.EXAMPLE" finds only Delta because the other identifiers begin with com or net.
    const struct {
        const char* query;
        std::vector<std::string> names;
    } cases[] = {
        {"", {"Alpha", "Bär", "Delta", "Echo"}},
        {"  al\t", {"Alpha"}},                       // horizontal space trimmed
        {"  ", {"Alpha", "Bär", "Delta", "Echo"}},   // only spaces: no filter
        {"\u00a0AL\u2003", {"Alpha"}},               // other space separators too
        {"al\n", {}},                                // a line break is kept
        {"BÄR", {"Bär"}},                            // case folds, diacritics count
        {"bar", {}},
        {"b\u0061\u0308r", {"Bär"}},                 // decomposed form matches the composed name
        {"ORG.EXAMPLE", {"Delta"}},                  // bundle identifier
        {"7.7.7", {}},                               // never the version
        {"zulu", {}},                                // never the path
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.query);
        type(QString::fromUtf8(test.query));
        // Compared without handling events in between: the list must already be filtered when
        // setText returns.
        EXPECT_EQ(shownNames(), test.names);
    }
    // The last query matched nothing and would hide the result of the next scan, so the filter is
    // cleared first.
    type(QString());
    find(QStringLiteral("appManager.includeSystem"))->click();
    ASSERT_TRUE(waitForScan());
    EXPECT_EQ(fake->scans(), (std::vector<bool>{false, true}));
    // Calendar comes back between Bär and Delta, its place in the scan, and is not appended at the
    // end.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Alpha", "Bär", "Calendar", "Delta", "Echo"}));
    // Switched off, the system's applications go at once, before any scan.
    fake->holdScans(true);
    find(QStringLiteral("appManager.includeSystem"))->click();
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Alpha", "Bär", "Delta", "Echo"}));
    fake->holdScans(false);
    // Lets the scan that the switch started finish before the test ends.
    ASSERT_TRUE(waitForScan());
}

// The sizes are held so that the limit and each change of order can be seen one step at a time.
// With sorting by size on, measured applications come first, largest on top, and the others follow
// in scan order.
TEST_F(AppManagerPageTest, AtMostFourSizesRunInListOrderAndTheSizeOrderFollowsThem)
{
    for (int index = 0; index < 6; ++index)
        fake->apps.push_back(application("App " + std::to_string(index), "com.example.app" + std::to_string(index)));
    const auto pathOf = [&](int index) { return fake->apps[static_cast<std::size_t>(index)].path; };
    // Apps 1 and 3 tie at 5000 to test equal sizes. App 4 is the largest but fifth in the list, so
    // seeing it start fifth shows that measuring follows the list and not the size.
    fake->sizeOf = {{pathOf(0), 100}, {pathOf(1), 5000}, {pathOf(2), 300}, {pathOf(3), 5000}, {pathOf(4), 9000}, {pathOf(5), 1}};
    fake->holdSizes(true);
    openPage();
    // Clicked before the scan is awaited, so the order is already chosen when the list arrives.
    find(QStringLiteral("appManager.sortBySize"))->click();
    ASSERT_TRUE(waitForScan());
    ASSERT_TRUE(handleEventsUntil([&] { return fake->sizesStarted().size() == 4; }));
    // Four have started and none can finish; the pause gives a fifth the time to show up if the
    // limit did not hold.
    QTest::qWait(50);
    // The four start together, so the pool may begin them in any order; none beyond them starts.
    std::vector<std::string> first = fake->sizesStarted();
    std::ranges::sort(first);
    EXPECT_EQ(first, (std::vector<std::string>{pathOf(0), pathOf(1), pathOf(2), pathOf(3)}));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"App 0", "App 1", "App 2", "App 3", "App 4", "App 5"}))
        << "nothing measured yet: scan order";
    // The version and the size part are joined by two spaces, and the placeholder text stands
    // where the size will be.
    EXPECT_EQ(page->cardAt(0)->subLine(),
              AppManagerText::string("version") + QStringLiteral(" 1.0  ") + AppManagerText::string("size.calculating"));

    fake->releaseSize(pathOf(3));
    ASSERT_TRUE(waitForSizes(1));
    // App 3 is the only one measured, so it moves to the front and 0, 1, 2, 4 and 5 keep their
    // order behind it.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"App 3", "App 0", "App 1", "App 2", "App 4", "App 5"}));
    // The finished measurement freed one of the four places, and exactly one more may take it
    // while the others are held.
    ASSERT_TRUE(handleEventsUntil([&] { return fake->sizesStarted().size() == 5; }));
    EXPECT_EQ(fake->sizesStarted().back(), pathOf(4)) << "the next in list order starts";
    fake->releaseSize(pathOf(1));
    fake->releaseSize(pathOf(2));
    // Measured now are App 3 and App 1 with 5000 and App 2 with 300. App 1 goes before App 3
    // although App 3 was released first, so the order of arrival plays no part.
    ASSERT_TRUE(waitForSizes(3));
    // Equal sizes keep scan order; unmeasured ones stay last in scan order.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"App 1", "App 3", "App 2", "App 0", "App 4", "App 5"}));
    EXPECT_EQ(page->cardAt(0)->subLine(), AppManagerText::string("version") + QStringLiteral(" 1.0  ") + ByteCountText::file(5000));
    // The rest are 100, 9000 and 1, which gives 9000, 5000, 5000, 300, 100, 1 from top to bottom.
    for (int index : {0, 4, 5})
        fake->releaseSize(pathOf(index));
    ASSERT_TRUE(waitForSizes(6));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"App 4", "App 1", "App 3", "App 2", "App 0", "App 5"}));
    // The peak over the whole run: places were refilled as sizes finished, yet six applications
    // never led to a fifth measurement at once.
    EXPECT_EQ(fake->mostSizesAtOnce(), 4);
}

// One scan at a time: requests made while one is running are dropped, not queued. The page shows
// the loading view only while it has no list to show.
TEST_F(AppManagerPageTest, NothingStartsWhileAScanIsHeldAndTheStatesFollowIt)
{
    fake->apps = seedApps();
    fake->holdScans(true);
    openPage();
    // Waits until the scan has really reached the fake; being in the loading state alone would not
    // prove that.
    ASSERT_TRUE(handleEventsUntil([&] { return fake->scans().size() == 1; }));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("appManagerLoading"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("appManager.refresh"))->isEnabled());
    // Called directly because the refresh button is disabled at this point, so the page itself has
    // to turn the request away.
    page->reload();
    find(QStringLiteral("appManager.includeSystem"))->click();
    // Time for a second scan to reach the fake, should one have been started.
    QTest::qWait(50);
    EXPECT_EQ(fake->scans().size(), 1U) << "a refresh or a toggle during the scan starts nothing";
    fake->holdScans(false);
    ASSERT_TRUE(waitForScan());
    EXPECT_EQ(fake->scans(), std::vector<bool>{false}) << "the switch waits for the next reload";
    EXPECT_TRUE(find(QStringLiteral("appManager.refresh"))->isEnabled());
    EXPECT_TRUE(page->cardGrid()->isVisible());

    // A rescan keeps the old list; a search that matches nothing shows the empty state, not the loading one.
    fake->holdScans(true);
    find(QStringLiteral("appManager.refresh"))->click();
    // Loading is already set when the click returns. The calls to waitForScan after a click rely
    // on this.
    ASSERT_TRUE(page->isLoading());
    EXPECT_TRUE(page->cardGrid()->isVisible());
    type(QStringLiteral("nothing matches this"));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("appManagerEmpty"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("appManagerLoading"))->isVisible());
    fake->holdScans(false);
    ASSERT_TRUE(waitForScan());
}

// Each row is one way through the confirmation. A rescan follows whenever the application was
// moved, even if the cleaning after it partly failed; a failed move or a cancel leaves the scan
// count at 1.
TEST_F(AppManagerPageTest, TrashOutcomes)
{
    const struct {
        const char* name;
        const char* button;
        // When set, the fake's trash call fails with this message. The event log still holds
        // "trash Alpha", but no clean follows.
        std::optional<std::string> failure;
        // What the fake's clean reports. {3, 0} leads to the success toast, while {2, 1} turns it
        // into the partial one with the error style.
        RemovalCount clean;
        std::vector<std::string> events;
        // Empty when no toast is expected; the text is then not compared either.
        std::optional<TessraToast::Style> style;
        QString text;
        // The total including the first scan, so 2 means one rescan.
        std::size_t scans;
    } cases[] = {
        {"the move throws", "trashOnlyButton", "Operation not permitted", {}, {"trash Alpha"}, TessraToast::Style::error,
         QString::fromStdString(describeForWindow(std::make_exception_ptr(std::filesystem::filesystem_error(
             "Operation not permitted", "/Applications/Alpha.app", std::make_error_code(std::errc::permission_denied))))),
         1},
        {"trash only", "trashOnlyButton", std::nullopt, {}, {"trash Alpha"}, TessraToast::Style::success,
         AppManagerText::string("toast.trashed"), 2},
        {"trash and clean", "trashAndCleanButton", std::nullopt, {3, 0}, {"trash Alpha", "clean Alpha"},
         TessraToast::Style::success, AppManagerText::string("toast.trashedAndCleaned"), 2},
        {"one failed clean", "trashAndCleanButton", std::nullopt, {2, 1}, {"trash Alpha", "clean Alpha"},
         TessraToast::Style::error, AppManagerText::string("toast.clean.partial"), 2},
        {"cancelled", "cancelButton", std::nullopt, {}, {}, std::nullopt, {}, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The order matters: the old page goes before the new one opens, and the new page must be
        // built with the new fake. The toasts are cleared because the wait below ends as soon as
        // there is one.
        fake = std::make_shared<FakeAppManager>();
        fake->apps = seedApps();
        fake->trashFailure = test.failure;
        fake->cleanResult = test.clean;
        toasts.clear();
        destroyWindows();
        openPage();
        ASSERT_TRUE(waitForScan());
        trashFromCard(0, test.button);
        if (test.style) {
            ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
            EXPECT_EQ(toasts.back().style, *test.style);
            EXPECT_EQ(toasts.back().text, test.text);
        }
        // Gives a rescan time to begin, and an unexpected call time to appear. For the cancelled
        // case this is the only wait before the checks.
        QTest::qWait(80);
        ASSERT_TRUE(waitForScan());
        EXPECT_EQ(fake->events(), test.events);
        EXPECT_EQ(fake->scans().size(), test.scans);
        // The fake goes on listing Alpha after the trash call, so the card has to be there after
        // the rescan too.
        EXPECT_EQ(shownNames().front(), "Alpha") << "the card stays until a rescan no longer finds it";
        EXPECT_EQ(page->detailSheet(), nullptr) << "trashing from the card never opens the detail";
        // TearDown reaches only the last fake, so each one is released before the next takes its
        // place.
        fake->releaseAll();
    }
}

TEST_F(AppManagerPageTest, TheConfirmationOrdersItsButtonsAndCancelIsTheDefault)
{
    fake->apps = seedApps();
    openPage();
    ASSERT_TRUE(waitForScan());
    // The second card is used so that a page which always took the first one would give the wrong
    // name.
    page->cardAt(1)->findChild<QAbstractButton*>(QStringLiteral("action.trash"))->click();
    auto* dialog = page->findChild<AppManagerTrashDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(page->pendingTrash()->name, "Bär");
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // The buttons have their final positions only once the dialog has been laid out and shown, and
    // the comparisons below need those.
    ASSERT_TRUE(handleEventsUntil([&] { return dialog->isVisible(); }));
    // Global coordinates, so the comparison holds even if the buttons have different parents.
    const auto x = [](QWidget* widget) { return widget->mapToGlobal(QPoint(0, 0)).x(); };
    EXPECT_LT(x(dialog->cancelButton()), x(dialog->trashOnlyButton()));
    EXPECT_LT(x(dialog->trashOnlyButton()), x(dialog->trashAndCleanButton()));
    EXPECT_TRUE(dialog->cancelButton()->isDefault());
    // In a QDialog an autoDefault button becomes the default when it gets the focus; with this
    // off, tabbing to it does not take the Return key from Cancel.
    EXPECT_FALSE(dialog->trashOnlyButton()->autoDefault());
    EXPECT_EQ(dialog->cancelButton()->text(), AppManagerText::string("action.cancel"));
    EXPECT_EQ(dialog->findChild<TessraText*>(QStringLiteral("trashTitle"))->fullText(),
              AppManagerText::string("confirm.trash.title"));
    // Escape has to act like Cancel: the dialog goes away, nothing stays pending and the fake is
    // not called. The dialog may be deleted later by the event loop, hence the wait.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(handleEventsUntil([&] { return page->findChild<AppManagerTrashDialog*>() == nullptr; }));
    EXPECT_FALSE(page->pendingTrash().has_value());
    EXPECT_TRUE(fake->events().empty());
}

TEST_F(AppManagerPageTest, CardActionsOpenRevealAndShowTheDetail)
{
    fake->apps = seedApps();
    // The text the fake reports for the open call. It has to reach the toast unchanged, non-ASCII
    // characters included.
    fake->openMessage = "无法打开 Alpha";
    openPage();
    ASSERT_TRUE(waitForScan());
    AppManagerRow* card = page->cardAt(0);
    card->findChild<QAbstractButton*>(QStringLiteral("action.open"))->click();
    card->findChild<QAbstractButton*>(QStringLiteral("action.reveal"))->click();
    // Checked with no wait: both calls and the toast must have happened by the time the clicks
    // return.
    EXPECT_EQ(fake->events(), (std::vector<std::string>{"open Alpha", "reveal Alpha"}));
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().text, QStringLiteral("无法打开 Alpha"));
    EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
    // A click on the card itself, away from the buttons, opens the detail.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, card->height() / 2));
    ASSERT_NE(page->detailSheet(), nullptr);
    EXPECT_EQ(page->detailSheet()->app().name, "Alpha");
}

TEST_F(AppManagerPageTest, TheHoverCapsuleFadesInAndOut)
{
    fake->apps = seedApps();
    openPage();
    ASSERT_TRUE(waitForScan());
    AppManagerRow* card = page->cardAt(0);
    QWidget* capsule = card->actionCapsule();
    EXPECT_FALSE(capsule->isVisible());
    // The event is sent straight to the card, so the test does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(card, &enter);
    EXPECT_TRUE(card->isHovered());
    // The hovered state changes at once but the capsule fades, so its visibility is waited for in
    // both directions.
    ASSERT_TRUE(handleEventsUntil([&] { return capsule->isVisible(); }));
    // Keeps a gap at the card's right edge: on a card 400 wide the capsule's last column may be at
    // 390 at most.
    EXPECT_LE(capsule->geometry().right(), card->width() - 10);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    ASSERT_TRUE(handleEventsUntil([&] { return !capsule->isVisible(); }, 1000));
}

TEST_F(AppManagerPageTest, NamesAndPathsFromOutsideShowAsPlainText)
{
    // The name, identifier, version and path all carry markup, so a label that interpreted any of
    // them would be caught.
    fake->apps = {application("<b>x</b>", "<i>id</i>", "<u>1</u>", "/Applications/<b>x</b>.app")};
    openPage();
    ASSERT_TRUE(waitForScan());
    auto* name = page->cardAt(0)->findChild<TessraText*>(QStringLiteral("appName"));
    EXPECT_EQ(name->fullText(), QStringLiteral("<b>x</b>"));
    // The text alone proves little, since a rich text label would return the same string; the
    // format decides whether the tags are drawn or obeyed.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    QTest::mouseClick(page->cardAt(0), Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_NE(page->detailSheet(), nullptr);
    for (TessraText* text : page->detailSheet()->findChildren<TessraText*>())
        EXPECT_EQ(text->textFormat(), Qt::PlainText) << text->fullText().toStdString();
    EXPECT_EQ(page->detailSheet()->findChild<TessraText*>(QStringLiteral("detailIdentifier"))->fullText(), QStringLiteral("<i>id</i>"));
}

/// The detail sheet's information lines, by key, with their values.
std::vector<std::pair<std::string, QString>> informationLines(const AppManagerDetailSheet& sheet)
{
    std::vector<std::pair<std::string, QString>> lines;
    for (const char* key : {"info.version", "info.size", "info.path", "info.modified"}) {
        // Looks the lines up in the order of the keys, not in their order on screen, and skips
        // those the sheet does not have. Without a date the result has three entries, with the
        // size at index 1.
        if (auto* line = sheet.findChild<QWidget*>(QStringLiteral("infoLine.") + QString::fromLatin1(key)))
            lines.emplace_back(key, line->findChild<TessraText*>(QStringLiteral("value"))->fullText());
    }
    return lines;
}

TEST_F(AppManagerPageTest, TheDetailSheetShowsItsLinesAndTheSizeOnceMeasured)
{
    fake->apps = seedApps();
    // Keeps the size line at "-" until the release below, so both of its states can be compared.
    fake->holdSizes(true);
    fake->sizeOf[fake->apps[0].path] = 2'500'000;
    fake->directories = {"/home/me/.local/share/com.example.alpha", "/home/me/.cache/com.example.alpha"};
    openPage();
    ASSERT_TRUE(waitForScan());
    QTest::mouseClick(page->cardAt(0), Qt::LeftButton, {}, QPoint(30, 20));
    AppManagerDetailSheet* sheet = page->detailSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), AppManagerDetailSheet::kWidth);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(informationLines(*sheet), (std::vector<std::pair<std::string, QString>>{
                                            {"info.version", QStringLiteral("2.0")},
                                            {"info.size", QStringLiteral("-")},
                                            {"info.path", QStringLiteral("/Applications/Alpha.app")}}))
        << "three lines without a date";
    // The data directories are read separately from the size: both rows appear while the size is
    // still held.
    ASSERT_TRUE(handleEventsUntil([&] { return sheet->findChildren<QWidget*>(QStringLiteral("leftoverRow")).size() == 2; }));
    fake->releaseSize(fake->apps[0].path);
    ASSERT_TRUE(handleEventsUntil([&] { return informationLines(*sheet)[1].second != QStringLiteral("-"); }));
    EXPECT_EQ(informationLines(*sheet)[1].second, ByteCountText::file(2'500'000));
    // Closing clears the detail.
    QTest::keyClick(sheet, Qt::Key_Escape);
    // The page lets go of the sheet only once events are handled, so the pointer is waited for.
    ASSERT_TRUE(handleEventsUntil([&] { return page->detailSheet() == nullptr; }));
}

TEST_F(AppManagerPageTest, AnApplicationWithADateShowsFourLines)
{
    ManagedApplication dated = application("Alpha", "com.example.alpha");
    // Only the year is compared, since the rest of the text depends on the date format. Noon on 9
    // March 2026 falls in 2026 in every time zone.
    dated.lastModified = std::chrono::sys_days(std::chrono::year(2026) / 3 / 9) + std::chrono::hours(12);
    fake->apps = {dated};
    openPage();
    ASSERT_TRUE(waitForScan());
    QTest::mouseClick(page->cardAt(0), Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_NE(page->detailSheet(), nullptr);
    const auto lines = informationLines(*page->detailSheet());
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_TRUE(lines[3].second.contains(QStringLiteral("2026"))) << lines[3].second.toStdString();
}

// The log has to read "read", "clean Alpha", "read": the sheet lists the leftovers again after
// cleaning, and only the rescan is left to the page.
TEST_F(AppManagerPageTest, TheSheetCleansThenReadsAgainThenAsksThePageToRescan)
{
    fake->apps = seedApps();
    // Nothing removed and nothing failed still counts as success and gives the ordinary done
    // toast.
    fake->cleanResult = {0, 0};
    openPage();
    ASSERT_TRUE(waitForScan());
    QTest::mouseClick(page->cardAt(0), Qt::LeftButton, {}, QPoint(30, 20));
    AppManagerDetailSheet* sheet = page->detailSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("leftoversEmpty")) != nullptr) << "empty until the first read";
    // Waits for the sheet's first read, so that the clean comes after it in the log.
    ASSERT_TRUE(handleEventsUntil([&] { return fake->events().size() == 1; }));
    const std::size_t scansBefore = fake->scans().size();
    sheet->findChild<QAbstractButton*>(QStringLiteral("detailClean"))->click();
    // Cleaning and trashing are blocked as soon as the click returns, so a second one cannot start
    // on top of the first. Opening the application stays possible.
    EXPECT_TRUE(sheet->isBusy());
    EXPECT_FALSE(sheet->findChild<QAbstractButton*>(QStringLiteral("detailClean"))->isEnabled());
    EXPECT_FALSE(sheet->findChild<QAbstractButton*>(QStringLiteral("detailTrash"))->isEnabled());
    EXPECT_TRUE(sheet->findChild<QAbstractButton*>(QStringLiteral("detailOpen"))->isEnabled());
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().text, AppManagerText::string("toast.clean.done"));
    EXPECT_EQ(toasts.back().style, TessraToast::Style::success);
    EXPECT_FALSE(sheet->isBusy());
    ASSERT_TRUE(handleEventsUntil([&] { return fake->scans().size() == scansBefore + 1; }));
    EXPECT_EQ(fake->events(), (std::vector<std::string>{"read", "clean Alpha", "read"}));
    EXPECT_EQ(page->detailSheet(), sheet) << "a clean leaves the sheet open";
}

TEST_F(AppManagerPageTest, TheSheetTrashesThenToastsThenClosesThenAsksThePageToRescan)
{
    fake->apps = seedApps();
    openPage();
    ASSERT_TRUE(waitForScan());
    QTest::mouseClick(page->cardAt(0), Qt::LeftButton, {}, QPoint(30, 20));
    AppManagerDetailSheet* sheet = page->detailSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(handleEventsUntil([&] { return fake->events().size() == 1; }));
    // Both notes go into the fake's own log, which puts the toast and the closing in one sequence
    // with the trash and clean calls. They are connected only now, so nothing earlier is noted.
    QObject::connect(&model.model->toasts(), &TessraToastCenter::toastChanged, [this] { fake->note("toast"); });
    QObject::connect(sheet, &QDialog::finished, [this] { fake->note("closed"); });
    sheet->findChild<QAbstractButton*>(QStringLiteral("detailTrash"))->click();
    ASSERT_NE(sheet->trashDialog(), nullptr);
    sheet->trashDialog()->trashAndCleanButton()->click();
    ASSERT_TRUE(handleEventsUntil([&] { return page->detailSheet() == nullptr; }));
    ASSERT_TRUE(handleEventsUntil([&] { return fake->scans().size() == 2; }));
    const std::vector<std::string> events = fake->events();
    // No second "read" as after a plain clean, because the sheet closes.
    EXPECT_EQ(events, (std::vector<std::string>{"read", "trash Alpha", "clean Alpha", "toast", "closed"}));
    EXPECT_EQ(toasts.back().text, AppManagerText::string("toast.trashedAndCleaned"));
    ASSERT_TRUE(waitForScan());
}

TEST_F(AppManagerPageTest, AFailedTrashKeepsTheSheetOpenAndUsable)
{
    fake->apps = seedApps();
    fake->trashFailure = "Operation not permitted";
    fake->directories = {"/home/me/.cache/com.example.alpha"};
    openPage();
    ASSERT_TRUE(waitForScan());
    QTest::mouseClick(page->cardAt(0), Qt::LeftButton, {}, QPoint(30, 20));
    AppManagerDetailSheet* sheet = page->detailSheet();
    ASSERT_NE(sheet, nullptr);
    // The list must be filled before the trash is tried; otherwise the check below that it is kept
    // would prove nothing.
    ASSERT_TRUE(handleEventsUntil([&] { return sheet->dataDirectories().size() == 1; }));
    sheet->findChild<QAbstractButton*>(QStringLiteral("detailTrash"))->click();
    sheet->trashDialog()->trashOnlyButton()->click();
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
    EXPECT_TRUE(toasts.back().text.contains(QStringLiteral("Operation not permitted")));
    // The toast is already there; the pause gives a late close or rescan time to show before both
    // are ruled out.
    QTest::qWait(50);
    EXPECT_EQ(page->detailSheet(), sheet);
    EXPECT_FALSE(sheet->isBusy());
    EXPECT_TRUE(sheet->findChild<QAbstractButton*>(QStringLiteral("detailTrash"))->isEnabled());
    EXPECT_EQ(sheet->dataDirectories().size(), 1U);
    EXPECT_EQ(fake->scans().size(), 1U) << "no rescan";
    EXPECT_EQ(fake->events(), (std::vector<std::string>{"read", "trash Alpha"}));
}

TEST_F(AppManagerPageTest, WorkThatEndsAfterTheSheetClosedStillToastsAndRescans)
{
    fake->apps = seedApps();
    openPage();
    ASSERT_TRUE(waitForScan());
    QTest::mouseClick(page->cardAt(0), Qt::LeftButton, {}, QPoint(30, 20));
    // Becomes null by itself if the sheet is deleted, unlike a plain pointer.
    QPointer<AppManagerDetailSheet> sheet = page->detailSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QAbstractButton*>(QStringLiteral("detailClean"))->click();
    // No events are handled between the two calls, so the sheet is closed before the result of the
    // clean can be delivered. The toast and the rescan must therefore not depend on the sheet.
    sheet->reject();
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().text, AppManagerText::string("toast.clean.done"));
    ASSERT_TRUE(handleEventsUntil([&] { return fake->scans().size() == 2; }));
    ASSERT_TRUE(waitForScan());
}

TEST_F(AppManagerPageTest, ScreenshotsInBothLanguages)
{
    // An ASSERT inside the lambda ends only the run for that language. Each run gets its own fake,
    // toasts and window.
    inEachLanguage([this](const std::string&) {
        fake = std::make_shared<FakeAppManager>();
        fake->apps = seedApps();
        // A long name and an empty version, so that the picture covers both the shortening and the
        // missing text.
        fake->apps.push_back(application("A rather long application name that has to be cut", "com.example.long", ""));
        fake->sizeOf = {{fake->apps[0].path, 187'000'000}, {fake->apps[1].path, 4'200'000}};
        fake->directories = {"/home/me/.local/share/com.example.alpha", "/home/me/.config/com.example.alpha.plist"};
        toasts.clear();
        destroyWindows();
        openPage({1100, 640});
        ASSERT_TRUE(waitForScan());
        // Four cards are shown: the five applications less Calendar. Only two of them have a size
        // in the fake, so the two without one must count as measured too.
        ASSERT_TRUE(waitForSizes(4));
        EXPECT_FALSE(QImage(saveScreenshot(*window, "app-manager")).isNull());
        QTest::mouseClick(page->cardAt(0), Qt::LeftButton, {}, QPoint(30, 20));
        AppManagerDetailSheet* sheet = page->detailSheet();
        ASSERT_NE(sheet, nullptr);
        // The picture should show the finished sheet, so both directories have to be listed first.
        ASSERT_TRUE(handleEventsUntil([&] { return sheet->isVisible() && sheet->dataDirectories().size() == 2; }));
        QTest::qWait(50);
        EXPECT_FALSE(QImage(saveScreenshot(*sheet, "app-manager-detail")).isNull());
        sheet->reject();
        fake->releaseAll();
    });
}

} // namespace
} // namespace tessra::test
