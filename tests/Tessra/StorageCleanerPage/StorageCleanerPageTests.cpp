/*
 * Drives the storage cleaner page in a shown window and checks ticks, measured sizes, dialogs,
 * toasts, files on disk and the large files sheet. Except for one test that has the page made by
 * the tool page factory, the tests hand the page the calls of a shared fake, which counts
 * requests, returns set results and can hold work back until released. A test seeds targets or
 * files first, then opens the page, waits for the first scan, clicks, and waits for a toast or a
 * count. Waiting always runs the event loop, because results come back to the page through it.
 */
#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/StorageCleaner/CleanerConfirmDialog.h"
#include "Tessra/Pages/StorageCleaner/LargeFilesSheet.h"
#include "Tessra/Pages/StorageCleaner/StorageCleanerPage.h"
#include "Tessra/Pages/Tool/BuiltinToolPages.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/StorageCleaner/StorageCleanerError.h"
#include "TessraBuiltins/StorageCleaner/StorageCleanerService.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include "tests/Support/ScopedUserFolders.h"
#include "tests/Tessra/StorageCleanerPage/FakeCleaner.h"
#include "tests/Tessra/WindowSupport/ToolPageFrame.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <fcntl.h>
#include <unistd.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using Kind = CleanerTarget::Kind;
// The binary unit, 1024 × 1024 × 1024 bytes. The page prints sizes in decimal units, so a file of
// 3 × kGiB, which is 3221225472 bytes, reads "3.2 GB".
constexpr std::int64_t kGiB = 1073741824;

/// A sparse file of `bytes` (no blocks on disk).
void sparseFile(const fs::path& path, std::int64_t bytes)
{
    // The parent folders come first, since O_CREAT makes the file but not the folders above it.
    fs::create_directories(path.parent_path());
    const int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    // A failed ASSERT returns from this helper alone, and that is why it has to return void. The
    // calling test carries on with the failure recorded.
    ASSERT_GE(descriptor, 0);
    // Growing an empty file with ftruncate sets its length without writing data, so tests can have
    // files of several GiB at once.
    ASSERT_EQ(::ftruncate(descriptor, bytes), 0);
    ::close(descriptor);
}

// Holds what the page tests share. The fake and the user folders exist before a page is opened, so
// a test can fill both first. `page` and `window` stay null until openPage() and must not be used
// after destroyWindows().
class StorageCleanerPageTest : public WindowTest {
protected:
    // The tests compare texts such as "正在计算…" word for word, so the bundled translations are
    // registered before a page can be built.
    StorageCleanerPageTest() { TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared()); }

    ScopedUserFolders user;
    std::shared_ptr<FakeCleaner> fake = std::make_shared<FakeCleaner>();
    FakeModel model = makeModel();
    StorageCleanerPage* page = nullptr;
    QWidget* window = nullptr;
    std::vector<TessraToast> toasts;

    // A test that fails early can leave sizes or work held. Releasing everything here keeps the
    // workers from waiting on while the fixture is torn down.
    void TearDown() override { fake->releaseAll(); }

    /// Seven targets of the three kinds; one of each kind has a path.
    void seedTargets()
    {
        // The order inside each list counts: the tests expect measuring and cleaning to follow it,
        // caches first, then logs, then developer targets. Paths are set for "cache.user",
        // "dev.npm" and "dev.pip"; the rest have an empty path list.
        fake->targetsOf[Kind::cache] = {{"cache.user", Kind::cache, {user.caches}},
                                        {"cache.container", Kind::cache, {}},
                                        {"cache.crash", Kind::cache, {}}};
        fake->targetsOf[Kind::logs] = {{"logs.user", Kind::logs, {}}, {"logs.system", Kind::logs, {}}};
        fake->targetsOf[Kind::developer] = {{"dev.npm", Kind::developer, {user.home / ".npm/_cacache"}},
                                            {"dev.pip", Kind::developer, {user.caches / "pip"}}};
    }

    // Builds the page inside a tool page frame, shows it and fills `page` and `window` for the
    // helpers below. Targets have to be seeded before this call, because showing the page sets the
    // default ticks and starts measuring.
    StorageCleanerPage& openPage(StorageCleanerCalls calls, QSize size = {1180, 900})
    {
        // Connected before the page exists, so no toast is missed. The signal can also come when
        // there is no toast to show, hence the check before copying. The copies pile up in
        // `toasts`, which lets tests tell a new toast from an earlier one with the same text.
        QObject::connect(&model.model->toasts(), &TessraToastCenter::toastChanged, [this] {
            if (const auto& toast = model.model->toasts().toast())
                toasts.push_back(*toast);
        });
        ToolPageFrame frame(QStringLiteral("Storage"));
        page = new StorageCleanerPage(model.model.get(), frame.toolbar(), std::move(calls), frame.pageParent());
        window = &showInWindow(frame.place(page), size);
        return *page;
    }
    StorageCleanerPage& openPage() { return openPage(fake->calls()); }

    // Looks through the whole window and not just the page, because the toolbar belongs to the
    // frame around it. A wrong name is recorded as a failure and gives null, which callers use
    // without a further check.
    QAbstractButton* button(const char* name) const
    {
        auto* found = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Finds the row by "row." plus the target's id and takes the check box inside it. The id must
    // belong to a row on the page, as the row is used unchecked.
    QCheckBox* check(const std::string& key) const
    {
        return page->findChild<QWidget*>(QString::fromStdString("row." + key))->findChild<QCheckBox*>();
    }
    // Reads the full text, which does not depend on how much of the label fits into the row.
    QString sizeText(const std::string& key) const
    {
        return page->findChild<QWidget*>(QString::fromStdString("row." + key))
            ->findChild<TessraText*>(QStringLiteral("targetSize"))
            ->fullText();
    }
    QString summary() const { return page->findChild<TessraText*>(QStringLiteral("storageCleaner.summary"))->fullText(); }
    bool spinnerShown() const { return page->findChild<TessraProgressSpinner*>()->isVisible(); }

    // Ends when nothing is being measured or searched. A clean may still be running then;
    // waitUntilIdle() waits for both.
    bool waitForScan() { return handleEventsUntil([&] { return !page->isScanning(); }); }
    bool waitUntilIdle() { return handleEventsUntil([&] { return !page->isScanning() && !page->isBusy(); }); }

    /// The texts of the toasts shown so far.
    std::vector<QString> toastTexts() const
    {
        std::vector<QString> texts;
        for (const TessraToast& toast : toasts)
            texts.push_back(toast.text);
        return texts;
    }
};

TEST_F(StorageCleanerPageTest, TheFirstShowTicksCachesAndLogsAndMeasuresThreeAtATimeInListOrder)
{
    seedTargets();
    fake->sizeOf = {{"cache.user", 2000}, {"cache.container", 1000}, {"logs.user", 500}, {"dev.npm", 9'000'000}};
    fake->holdSizes(true);
    openPage();
    // Caches and logs are ticked by default, while the two developer targets are not.
    const std::set<std::string> defaults{"cache.user", "cache.container", "cache.crash", "logs.user", "logs.system"};
    EXPECT_EQ(page->selected(), defaults);
    ASSERT_TRUE(handleEventsUntil([&] { return fake->sizesInFlight() == 3; }));
    // The wait above ends as soon as three are running. These 50 ms give a wrongly started fourth
    // measurement the time to show up.
    QTest::qWait(50);
    // The three start in list order on three workers, which may reach the service in any order.
    const auto firstThree = fake->sizesStarted();
    EXPECT_EQ(std::set<std::string>(firstThree.begin(), firstThree.end()),
              (std::set<std::string>{"cache.user", "cache.container", "cache.crash"}));
    // A scan switches off the two buttons that would start another scan or search, but leaves
    // cleaning and emptying the Trash available. Rows still waiting for a worker, such as
    // "dev.pip", already show the same text as those being measured.
    EXPECT_TRUE(page->isScanning());
    EXPECT_TRUE(spinnerShown());
    for (const char* key : {"cache.user", "logs.user", "dev.pip"})
        EXPECT_EQ(sizeText(key), "正在计算…") << key;
    EXPECT_FALSE(button("storageCleaner.scan")->isEnabled());
    EXPECT_FALSE(button("storageCleaner.largeFiles")->isEnabled());
    EXPECT_TRUE(button("storageCleaner.clean")->isEnabled());
    EXPECT_TRUE(button("storageCleaner.emptyTrash")->isEnabled());

    // Letting one measurement go frees one slot. Its 1000 bytes are the whole sum at this point,
    // hence "1 KB", and the next target in the list, "logs.user", takes the slot.
    fake->releaseSize("cache.container");
    ASSERT_TRUE(handleEventsUntil([&] { return page->sizes().contains("cache.container"); }));
    EXPECT_EQ(sizeText("cache.container"), "1 KB");
    EXPECT_EQ(sizeText("cache.user"), "正在计算…");
    EXPECT_EQ(summary(), "已选择 1 KB") << "only measured sizes count";
    ASSERT_TRUE(handleEventsUntil([&] { return fake->sizesStarted().size() == 4; }));
    EXPECT_EQ(fake->sizesStarted().back(), "logs.user");

    fake->holdSizes(false);
    ASSERT_TRUE(waitForScan());
    EXPECT_EQ(fake->mostSizesAtOnce(), 3);
    // Freed together, the last slots again start in list order on workers of their own.
    const auto started = fake->sizesStarted();
    // Three caches, two logs and two developer targets make seven, each measured once.
    ASSERT_EQ(started.size(), 7U);
    // The fake appends to its list of starts, so the first three entries are still those read
    // earlier. The fourth is certain because just one slot was free; the last three may come in
    // any order and are compared as a set.
    EXPECT_EQ(std::vector(started.begin(), started.begin() + 3), firstThree);
    EXPECT_EQ(started[3], "logs.user");
    EXPECT_EQ(std::set<std::string>(started.begin() + 4, started.end()), (std::set<std::string>{"logs.system", "dev.npm", "dev.pip"}));
    // 2000 + 1000 + 500 bytes give 3.5 KB. The two ticked targets without a set size add nothing,
    // and the 9,000,000 bytes of "dev.npm" are left out because it is not ticked.
    EXPECT_EQ(summary(), "已选择 3.5 KB") << "the unticked developer cache adds nothing";
    EXPECT_FALSE(spinnerShown());
    EXPECT_TRUE(button("storageCleaner.scan")->isEnabled());

    // Coming back ticks the defaults again and measures again; old sizes stay meanwhile.
    check("cache.user")->click();
    // Both ticks now differ from the defaults, one taken away and one added, so the check after
    // showing the window again covers both directions.
    check("dev.npm")->click();
    EXPECT_EQ(page->selected().count("cache.user"), 0);
    // Held again so that the second scan cannot finish before the old size is read. Without it "1
    // KB" might just as well be the new result.
    fake->holdSizes(true);
    window->hide();
    window->show();
    EXPECT_EQ(page->selected(), defaults);
    EXPECT_TRUE(check("cache.user")->isChecked());
    EXPECT_FALSE(check("dev.npm")->isChecked());
    EXPECT_EQ(sizeText("cache.container"), "1 KB");
    fake->holdSizes(false);
    ASSERT_TRUE(waitForScan());
    // Two full scans of seven targets.
    EXPECT_EQ(fake->sizesStarted().size(), 14u);
}

TEST_F(StorageCleanerPageTest, SelectAllTicksAKindOrUnticksExactlyIt)
{
    seedTargets();
    // Leaves the log section without rows, for the text shown in an empty section and for the last
    // case in the table.
    fake->targetsOf[Kind::logs].clear();
    openPage();
    ASSERT_TRUE(waitForScan());
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("section.logs"))->findChild<TessraText*>(QStringLiteral("section.empty")),
              nullptr);
    const std::set<std::string> caches{"cache.user", "cache.container", "cache.crash"};
    // The button works by one rule: if every target of the kind is ticked it unticks them,
    // otherwise it ticks the missing ones. From {"cache.user", "dev.npm"} it adds the two other
    // caches and keeps "dev.npm"; from all three caches plus "dev.npm" it leaves just "dev.npm".
    const struct {
        const char* name;
        std::set<std::string> before;
        Kind kind;
        std::set<std::string> after;
    } cases[] = {
        {"all ticked: unticked", caches, Kind::cache, {}},
        {"one unticked: all ticked", {"cache.user", "dev.npm"}, Kind::cache, {"cache.user", "cache.container", "cache.crash", "dev.npm"}},
        {"others stay", {"cache.user", "cache.container", "cache.crash", "dev.npm"}, Kind::cache, {"dev.npm"}},
        {"developer ticked", caches, Kind::developer, {"cache.user", "cache.container", "cache.crash", "dev.npm", "dev.pip"}},
        {"a kind without targets", {"dev.pip"}, Kind::logs, {"dev.pip"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        for (const std::string key : {"cache.user", "cache.container", "cache.crash", "dev.npm", "dev.pip"}) {
            // Ticks carry over from the previous case, so a box is clicked just where it differs
            // from the wanted start. Clicking blindly would flip boxes that are already right.
            if (check(key)->isChecked() != entry.before.contains(key))
                check(key)->click();
        }
        ASSERT_EQ(page->selected(), entry.before);
        const std::string section = std::string("section.") + std::string(rawValue(entry.kind));
        page->findChild<QWidget*>(QString::fromStdString(section))
            ->findChild<QAbstractButton*>(QStringLiteral("action.selectAll"))
            ->click();
        EXPECT_EQ(page->selected(), entry.after);
        // The set of ticked ids and the box on screen are kept separately, so a select-all has to
        // reach both.
        EXPECT_EQ(check("dev.npm")->isChecked(), entry.after.contains("dev.npm"));
    }
    // Nothing ticked: the clean button is off.
    for (const std::string key : {"cache.user", "cache.container", "cache.crash", "dev.npm", "dev.pip"}) {
        if (check(key)->isChecked())
            check(key)->click();
    }
    EXPECT_FALSE(button("storageCleaner.clean")->isEnabled());
}

TEST_F(StorageCleanerPageTest, TheUserCachesAreCleanedOnlyAfterTheExactWord)
{
    seedTargets();
    // The second number counts failures. With none, a clean that goes through ends in the success
    // toast.
    fake->cleanResult = RemovalCount{3, 0};
    openPage();
    ASSERT_TRUE(waitForScan());
    CleanerConfirmDialog* dialog = page->cleanCacheDialog();
    QLineEdit* field = dialog->field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), "清理");
    EXPECT_TRUE(dialog->findChild<TessraText*>(QStringLiteral("confirmMessage"))->fullText().contains("请输入“清理”确认清理"));
    // The typed text is compared exactly, without trimming, so the right word with a blank before
    // or after it is refused. The empty text also gets an error toast, which shows that the
    // confirm button can be clicked before anything is typed.
    const struct {
        const char* typed;
        bool cleans;
    } cases[] = {{"", false}, {"清理 ", false}, {" 清理", false}, {"清除", false}, {"清理", true}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed);
        // Counts are taken anew for each case because cleans and toasts add up over the loop.
        // Several cases end in the same text, so looking at the last toast alone could match an
        // old one.
        const std::size_t cleansBefore = fake->cleans().size();
        const std::size_t toastsBefore = toasts.size();
        button("storageCleaner.clean")->click();
        ASSERT_TRUE(dialog->isVisible());
        // Modal for its own window, so the page behind cannot be clicked while the question is
        // open.
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(field->text().isEmpty()) << "empty whenever it opens";
        field->setText(QString::fromUtf8(entry.typed));
        dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        EXPECT_TRUE(field->text().isEmpty()) << "emptied when confirming";
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_TRUE(handleEventsUntil([&] { return toasts.size() > toastsBefore; }));
        if (entry.cleans) {
            EXPECT_EQ(fake->cleans().size(), cleansBefore + 1);
            EXPECT_EQ(toasts.back().text, "清理完成，项目已移到废纸篓");
            EXPECT_EQ(toasts.back().style, TessraToast::Style::success);
        } else {
            EXPECT_EQ(fake->cleans().size(), cleansBefore);
            EXPECT_EQ(toasts.back().text, "输入的文字不一致，没有清理任何内容");
            EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
        }
    }
    // Cancelling empties the field too.
    button("storageCleaner.clean")->click();
    // The right word is typed before cancelling. Had it stayed in the field, the next opening
    // could be confirmed without typing.
    field->setText(QStringLiteral("清理"));
    dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(field->text().isEmpty());

    // Without the user caches there is no question.
    check("cache.user")->click();
    // The question depends on "cache.user" being ticked, not on cleaning in general. Without it
    // the other four default targets are cleaned at once, in list order.
    const std::size_t cleansBefore = fake->cleans().size();
    button("storageCleaner.clean")->click();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(handleEventsUntil([&] { return fake->cleans().size() == cleansBefore + 1; }));
    EXPECT_EQ(fake->cleans().back(), (std::vector<std::string>{"cache.container", "cache.crash", "logs.user", "logs.system"}));
}

TEST_F(StorageCleanerPageTest, ARealCleanMovesCacheEntriesToTheTrashButNotTheProgramsOwnFolder)
{
    writeFile(user.caches / "thumbnails/a.png", "a");
    writeFile(user.caches / "junk", "j");
    // This is the program's own working folder. Its file must survive a clean of the user caches,
    // which is checked below by its content and by the absence of a "Tessra" entry in the Trash.
    const fs::path work = PrivateTemporaryDirectory::location();
    writeFile(work / "download.part", "d");
    writeFile(user.home / "notes.txt", "mine");
    // The service's own targets replace the seeded ones, and no cleanResult is set, so this clean
    // works on the files written above.
    for (const Kind kind : allCases<Kind>())
        fake->targetsOf[kind] = StorageCleanerService::targets(kind);
    openPage();
    ASSERT_TRUE(waitForScan());
    // The number of targets comes from the service here, so one scan's worth of starts is
    // remembered and later totals are given as multiples of it.
    const std::size_t measured = fake->sizesStarted().size();
    button("storageCleaner.clean")->click();
    page->cleanCacheDialog()->field()->setText(QStringLiteral("清理"));
    page->cleanCacheDialog()->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().text, "清理完成，项目已移到废纸篓");
    EXPECT_TRUE(fs::exists(user.trashedFiles() / "thumbnails/a.png"));
    EXPECT_TRUE(fs::exists(user.trashedFiles() / "junk"));
    EXPECT_FALSE(fs::exists(user.trashedFiles() / "Tessra"));
    EXPECT_EQ(readFile(work / "download.part"), "d");
    EXPECT_EQ(readFile(user.home / "notes.txt"), "mine");
    ASSERT_TRUE(waitForScan());
    EXPECT_EQ(fake->sizesStarted().size(), 2 * measured) << "a clean measures again";

    // A clean with one failure is partial, and also measures again.
    fake->cleanResult = RemovalCount{5, 1};
    // Unticks the user caches, which are still ticked after the first clean, so that the next one
    // runs without the question. One failure among the counted entries is enough to turn the toast
    // into an error.
    check("cache.user")->click();
    button("storageCleaner.clean")->click();
    ASSERT_TRUE(handleEventsUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.back().text, "部分项目未能移到废纸篓");
    EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
    ASSERT_TRUE(waitForScan());
    EXPECT_EQ(fake->sizesStarted().size(), 3 * measured);
}

TEST_F(StorageCleanerPageTest, EmptyingTheTrashAsksFirstAndMeasuresNothing)
{
    seedTargets();
    writeFile(user.trashedFiles() / "old.txt", "o");
    openPage();
    ASSERT_TRUE(waitForScan());
    // Remembered to show at the end that neither a successful nor a failed emptying starts another
    // scan.
    const std::size_t measured = fake->sizesStarted().size();

    button("storageCleaner.emptyTrash")->click();
    CleanerConfirmDialog* dialog = page->emptyTrashDialog();
    ASSERT_TRUE(dialog->isVisible());
    // Emptying is confirmed with a plain yes or no; this dialog has no field for a word.
    EXPECT_EQ(dialog->field(), nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_EQ(fake->emptyings(), 0);

    button("storageCleaner.emptyTrash")->click();
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().text, "废纸篓已清空");
    EXPECT_FALSE(fs::exists(user.trashedFiles() / "old.txt")) << "through the Finder's script stand-in";

    // From here on the fake's emptying throws. The message of the error becomes the toast's text,
    // and the page must be free again afterwards, as the isBusy() check at the end shows.
    fake->emptyTrash = [] { throw StorageCleanerError(1, "清空废纸篓失败"); };
    button("storageCleaner.emptyTrash")->click();
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(handleEventsUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.back().text, "清空废纸篓失败");
    EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
    EXPECT_EQ(fake->sizesStarted().size(), measured) << "the Trash is no target";
    EXPECT_FALSE(page->isBusy());

    button("storageCleaner.openStorage")->click();
    EXPECT_EQ(fake->storageSettingsOpened(), 1);
}

TEST_F(StorageCleanerPageTest, HeldWorkDisablesItsButtonsButNeverTheTicks)
{
    seedTargets();
    openPage();
    ASSERT_TRUE(waitForScan());
    // Set after the first scan has ended, so that the hold falls on the clean started next.
    fake->holdWork(true);
    check("cache.user")->click(); // no question for the rest
    button("storageCleaner.clean")->click();
    // Checked straight after the click, with no events handled in between: the page has to count
    // as busy at once, or a second click could start the same work twice.
    ASSERT_TRUE(page->isBusy());
    EXPECT_TRUE(spinnerShown());
    EXPECT_FALSE(button("storageCleaner.clean")->isEnabled());
    EXPECT_FALSE(button("storageCleaner.emptyTrash")->isEnabled());
    EXPECT_TRUE(button("storageCleaner.largeFiles")->isEnabled());
    EXPECT_TRUE(button("storageCleaner.openStorage")->isEnabled());
    EXPECT_TRUE(check("dev.npm")->isEnabled());
    check("dev.npm")->click();
    EXPECT_TRUE(page->selected().contains("dev.npm"));

    button("storageCleaner.largeFiles")->click();
    // The search for large files counts as scanning, even though it measures no target. It may
    // start while a clean is still running, since the two use different buttons and flags.
    EXPECT_TRUE(page->isScanning());
    EXPECT_FALSE(button("storageCleaner.scan")->isEnabled());
    EXPECT_FALSE(button("storageCleaner.largeFiles")->isEnabled());
    page->findChild<QWidget*>(QStringLiteral("section.developer"))
        ->findChild<QAbstractButton*>(QStringLiteral("action.selectAll"))
        ->click();
    // "dev.npm" was ticked by hand just before, so one of the two developer targets was missing
    // and select-all adds it. With both ticked, the same click would have cleared them.
    EXPECT_TRUE(page->selected().contains("dev.pip"));
    fake->holdWork(false);
    ASSERT_TRUE(waitUntilIdle());
    // One toast comes from the clean and one from the search. Their order is not fixed, so the
    // text is looked up among both.
    ASSERT_TRUE(handleEventsUntil([&] { return toasts.size() == 2; }));
    const std::vector<QString> texts = toastTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "没有找到超过 1 GB 的文件"), texts.end())
        << "an empty search shows no sheet";
    EXPECT_EQ(page->largeFilesSheet(), nullptr);
}

TEST_F(StorageCleanerPageTest, ACleanEndingAfterThePageWentAwayStillShowsItsToast)
{
    seedTargets();
    fake->cleanResult = RemovalCount{2, 0};
    openPage();
    ASSERT_TRUE(waitForScan());
    fake->holdWork(true);
    check("cache.user")->click();
    button("storageCleaner.clean")->click();
    // The clean must have reached the fake before the page is destroyed; otherwise the test would
    // not cover work that outlives its page. The toast arrives through the model, which stays
    // alive.
    ASSERT_TRUE(handleEventsUntil([&] { return fake->cleans().size() == 1; }));
    destroyWindows();
    fake->holdWork(false);
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().text, "清理完成，项目已移到废纸篓");
}

// Adds files on disk and helpers for the sheet that the search opens. Rows are found again for
// each step, because a file moved to the Trash takes its row with it.
class LargeFilesTest : public StorageCleanerPageTest {
protected:
    fs::path downloads() const { return user.home / "Downloads"; }

    /// Three sparse files of 1, 3 and 2 GiB and a small one; a link to the largest and a
    /// linked folder, neither of them listed.
    void seedFiles()
    {
        // The lower limit is included: a file of exactly 1 GiB is listed, while "small.bin", one
        // byte shorter, is not.
        sparseFile(downloads() / "one.iso", kGiB);
        sparseFile(downloads() / "<b>x&amp;.img", 3 * kGiB);
        sparseFile(downloads() / "two\nlines.bin", 2 * kGiB);
        sparseFile(downloads() / "small.bin", kGiB - 1);
        fs::create_symlink(downloads() / "<b>x&amp;.img", downloads() / "link.img");
        // Larger than anything in the downloads folder, so a search that followed the linked
        // folder would put this file first in the list.
        sparseFile(user.folder / "elsewhere/huge.bin", 4 * kGiB);
        fs::create_directory_symlink(user.folder / "elsewhere", downloads() / "linked");
    }

    LargeFilesSheet* search()
    {
        // The button works just when no scan is running, so callers wait for the scan first. A
        // sheet opens only if something was found; otherwise the wait runs out, a failure is
        // recorded and null is returned.
        button("storageCleaner.largeFiles")->click();
        EXPECT_TRUE(handleEventsUntil([&] { return page->largeFilesSheet() != nullptr; }));
        return page->largeFilesSheet();
    }

    static std::vector<std::string> paths(const std::vector<LargeFile>& files)
    {
        // Cuts each path down to its file name and keeps the order, which the tests compare as
        // well.
        std::vector<std::string> result;
        for (const LargeFile& file : files)
            result.push_back(fs::path(file.path).filename().string());
        return result;
    }

    static QList<QWidget*> rows(LargeFilesSheet& sheet)
    {
        return sheet.findChildren<QWidget*>(QStringLiteral("largeFileRow"));
    }

    static QWidget* rowOf(LargeFilesSheet& sheet, const std::string& name)
    {
        // Goes by the path stored on the row and not by the label, since the label of a name with
        // a line break differs from the real name. Null means that no row has that name.
        for (QWidget* row : rows(sheet)) {
            if (fs::path(row->property("path").toString().toStdString()).filename() == name)
                return row;
        }
        return nullptr;
    }
};

TEST_F(LargeFilesTest, TheSheetListsLargestFirstAndTrashedFilesLeaveItForGood)
{
    seedTargets();
    seedFiles();
    openPage();
    ASSERT_TRUE(waitForScan());
    LargeFilesSheet* sheet = search();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->size(), LargeFilesSheet::kSize);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // By size the order is 3, 2 and 1 GiB. Neither the small file, the link to the largest one nor
    // the file behind the linked folder appears.
    EXPECT_EQ(paths(sheet->items()), (std::vector<std::string>{"<b>x&amp;.img", "two\nlines.bin", "one.iso"}));
    ASSERT_EQ(rows(*sheet).size(), 3);
    QWidget* first = rows(*sheet).front();
    EXPECT_EQ(first->findChild<TessraText*>(QStringLiteral("fileName"))->fullText(), "<b>x&amp;.img");
    // Plain text keeps "<b>" and "&amp;" in a file name as they are; a rich text label would read
    // them as markup.
    EXPECT_EQ(first->findChild<TessraText*>(QStringLiteral("fileName"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(first->findChild<TessraText*>(QStringLiteral("fileSize"))->fullText(), "3.2 GB");
    // A line break in the name is shown as a replacement character, so the row stays on one line.
    // The stored path keeps the real name, which revealing and trashing depend on.
    EXPECT_EQ(rowOf(*sheet, "two\nlines.bin")->findChild<TessraText*>(QStringLiteral("fileName"))->fullText(),
              QStringLiteral("two\uFFFDlines.bin"));

    rowOf(*sheet, "one.iso")->findChild<QAbstractButton*>(QStringLiteral("action.reveal"))->click();
    EXPECT_EQ(fake->revealed(), std::vector<std::string>{(downloads() / "one.iso").string()});
    EXPECT_EQ(sheet->items().size(), 3u);

    // A file removed beforehand: the error shows and the row stays.
    fs::remove(downloads() / "one.iso");
    rowOf(*sheet, "one.iso")->findChild<QAbstractButton*>(QStringLiteral("action.trash"))->click();
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
    EXPECT_NE(rowOf(*sheet, "one.iso"), nullptr);

    rowOf(*sheet, "<b>x&amp;.img")->findChild<QAbstractButton*>(QStringLiteral("action.trash"))->click();
    ASSERT_TRUE(handleEventsUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.back().text, "已移到废纸篓");
    EXPECT_EQ(rowOf(*sheet, "<b>x&amp;.img"), nullptr);
    EXPECT_TRUE(fs::exists(user.trashedFiles() / "<b>x&amp;.img"));

    // Sizes arriving and flags changing on the page bring nothing back.
    page->scanSizes();
    check("dev.npm")->click();
    ASSERT_TRUE(waitForScan());
    // The new scan concerns the targets alone. The sheet keeps its own list, less the file already
    // moved, and "one.iso" stays because its move failed.
    EXPECT_EQ(paths(sheet->items()), (std::vector<std::string>{"two\nlines.bin", "one.iso"}));
    EXPECT_EQ(rows(*sheet).size(), 2);

    // Trashing the rest leaves the sheet open and empty.
    writeFile(downloads() / "one.iso", "back");
    // "one.iso" was written again just above so that its move can succeed this time. It now has
    // four bytes, but the sheet does not measure again and still lists it. The second click does
    // not wait for the first move to end.
    rowOf(*sheet, "two\nlines.bin")->findChild<QAbstractButton*>(QStringLiteral("action.trash"))->click();
    rowOf(*sheet, "one.iso")->findChild<QAbstractButton*>(QStringLiteral("action.trash"))->click();
    ASSERT_TRUE(handleEventsUntil([&] { return sheet->items().empty(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->findChild<TessraText*>(QStringLiteral("largeFiles.empty"))->isVisible());

    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(handleEventsUntil([&] { return page->largeFilesSheet() == nullptr; }));
}

TEST_F(LargeFilesTest, AMoveEndingAfterTheSheetClosedStillShowsItsToast)
{
    seedTargets();
    sparseFile(downloads() / "big.iso", kGiB);
    openPage();
    ASSERT_TRUE(waitForScan());
    LargeFilesSheet* sheet = search();
    ASSERT_NE(sheet, nullptr);
    // Held once the sheet is open, so the hold falls on the move. The sheet can then close while
    // its file is still on the way to the Trash.
    fake->holdWork(true);
    rowOf(*sheet, "big.iso")->findChild<QAbstractButton*>(QStringLiteral("action.trash"))->click();
    sheet->findChild<QAbstractButton*>(QStringLiteral("largeFiles.close"))->click();
    ASSERT_TRUE(handleEventsUntil([&] { return page->largeFilesSheet() == nullptr; }));
    fake->holdWork(false);
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().text, "已移到废纸篓");
    EXPECT_FALSE(fs::exists(downloads() / "big.iso"));
}

TEST_F(LargeFilesTest, TheToolPagesCleanerMeasuresThisUsersCachesAndFindsItsLargeFiles)
{
    writeFile(user.caches / "fontconfig/cache-1", std::string(200'000, 'c'));
    sparseFile(downloads() / "disk.img", kGiB);
    ToolPageFrame frame(QStringLiteral("Storage"));
    // The factory builds this page without the fake, so measuring and searching run against the
    // user folders set up by the fixture. openPage() is not used, which means that `page` and
    // `window` are set by hand and no toasts are recorded.
    QWidget* made = BuiltinToolPages::makePage(StorageCleanerPlugin::pageIdentifier, model.model.get(), frame.toolbar(),
                                               {}, frame.pageParent());
    page = qobject_cast<StorageCleanerPage*>(made);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "toolPage.builtin.storageCleaner");
    window = &showInWindow(frame.place(page));
    ASSERT_TRUE(waitForScan());
    ASSERT_TRUE(page->sizes().contains("cache.user"));
    // A lower bound, as anything else in the caches folder adds to the one file written above.
    EXPECT_GE(page->sizes().at("cache.user"), 200'000);
    LargeFilesSheet* sheet = search();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(paths(sheet->items()), std::vector<std::string>{"disk.img"});
    sheet->reject();
}

TEST_F(LargeFilesTest, ScreenshotsInBothLanguages)
{
    // The service's own targets give the pictures their usual rows, while sizes and large files
    // are fixed so that these do not depend on the machine.
    for (Kind kind : allCases<Kind>())
        fake->targetsOf[kind] = StorageCleanerService::targets(kind);
    fake->sizeOf = {{"cache.user", 734'000'000}, {"dev.npm", 1'200'000'000}, {"dev.pip", 86'000'000}};
    fake->largeFiles = {{"Debian-12.5-amd64-DVD-1.iso", "/home/user/Downloads/Debian-12.5-amd64-DVD-1.iso", 3'994'000'000},
                        {"holiday-2024.mov", "/home/user/Videos/holiday-2024.mov", 2'100'000'000},
                        {"backup.tar", "/home/user/Documents/archives/backup.tar", 1'300'000'000}};
    inEachLanguage([&](const std::string&) {
        toasts.clear();
        openPage(fake->calls(), {1100, 960});
        ASSERT_TRUE(waitForScan());
        saveScreenshot(*window, "storage-cleaner");
        LargeFilesSheet* sheet = search();
        ASSERT_NE(sheet, nullptr);
        // Gives the sheet time to lay itself out and paint before the picture is taken.
        QTest::qWait(50);
        saveScreenshot(*sheet, "large-files-sheet");
        sheet->reject();
        // The next language needs a page built from scratch, so this window is taken down before
        // the next round opens its own.
        destroyWindows();
    });
}

} // namespace
} // namespace tessra::test
