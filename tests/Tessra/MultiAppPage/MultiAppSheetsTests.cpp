/*
 * Opens the create and backups sheets from the multi-app page and checks what they offer, refuse,
 * create, back up and restore. show() builds a service whose functions look at a shared Hooks
 * object, so a test decides through `hooks` what an analysis, a deep read or a running check
 * answers and when it returns. A sheet is then opened by setting a request or a target on the
 * view, found as a child widget and driven by clicks while the test handles events. Results are
 * read from three places that have to agree: the sheet, the service's records and the page's
 * toast. The last fixture adds real key presses on a private X server.
 */
#include "tests/Tessra/MultiAppPage/MultiAppPageFixture.h"

#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegment.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/ToggleSwitch.h"
#include "Tessra/Pages/MultiApp/MultiAppBackupsSheet.h"
#include "Tessra/Pages/MultiApp/MultiAppCreateSheet.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppIdentityEngine.h"

#include "tests/Support/X11Keyboard.h"
#include "tests/TessraBuiltins/MultiAppInstances/InstanceFixtures.h"

#include <QPushButton>

#include <atomic>
#include <fstream>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using Engine = MultiAppEngine;

const std::string kInspect = "applications.inspect";
const std::string kModifyCopy = "applications.modify-copy";

// Reads expected texts from the table by key. The service's error texts are instead spelled out in
// Chinese in the tests.
std::string text(std::string_view key)
{
    return MultiAppText::string(key).toStdString();
}

/// What the tests' service does beyond the standard functions.
struct Hooks {
    // These fields are read anew by each analysis but are not atomic, so change them while no
    // analysis runs: before show() or between two sheets.
    std::vector<Engine> supported{Engine::isolated, Engine::clone};
    Engine recommended = Engine::isolated;
    std::vector<std::string> warnings;
    /// The create's deep read of the application waits on `hold` while set.
    std::atomic<bool> holdCreate{false};
    // Clearing holdCreate does not free a read that already waits here; that takes hold.open().
    Latch hold;
    /// The deep read finds the application in a form no engine may copy.
    std::atomic<bool> refuse{false};
    // The answer given for whichever instance is asked about, so it cannot tell two instances
    // apart.
    std::atomic<bool> running{false};
    /// The running check of a restore waits on `restoreHold` while set.
    std::atomic<bool> holdRestore{false};
    Latch restoreHold;
    // show() looks at this once to decide whether to replace the signing function, so it has to be
    // set before show(). While it is empty the standard function stays in place.
    std::optional<MultiAppSigningPlan> signingPlan;
    Latch signingHold;
};

// A page over a service steered by `hooks`, with the application Foo already in its library. Call
// show() first: it sets the `view`, `service` and `foo` that the helpers for opening sheets and
// making instances use. The replaced functions hold the hooks by shared pointer, so background
// work that ends late still finds them.
class MultiAppSheets : public MultiAppPageTest {
protected:
    explicit MultiAppSheets(bool privateServer = false) : MultiAppPageTest(privateServer) {}

    // The steps build on each other: the bundle is read into `foo`, stored, the functions are
    // replaced, and then the service, model, grants and view are made in turn. It may be called
    // again within a test once the windows and the model of the round before are gone, as the
    // screenshot tests do.
    MultiAppView& show()
    {
        const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
        // A shallow read with the standard function gives `foo` the values a scan would find. The
        // dereference relies on the bundle just written being readable.
        foo = *MultiAppService::Functions::standard().inspect(FileUrl{bundle, true}, false);
        // With an application already stored the page starts no scan of its own when it opens.
        store().store().saveApplications({foo});
        MultiAppService::Functions functions = MultiAppService::Functions::standard();
        // Taken before `functions.inspect` is replaced, so the wrapper below can pass the real
        // work on to it.
        const auto standardInspect = functions.inspect;
        functions.analyze = [hooks = hooks](const MultiAppApplication& application) {
            MultiAppCompatibilityReport report;
            report.grade = MultiAppCompatibilityGrade::b;
            report.recommendedEngine = hooks->recommended;
            // "refused" is a mark set by the inspect function below. It travels inside the
            // application's version, and an application that carries it gets a report without
            // engines, which makes the service turn the create down as incompatible.
            if (application.version != "refused")
                report.supportedEngines = hooks->supported;
            report.warnings = hooks->warnings;
            return report;
        };
        functions.inspect = [hooks = hooks, standardInspect](const FileUrl& url, bool deep) {
            // Shallow reads pass without waiting, so the page itself is not held up. The wait
            // comes before the read, and so the instance cannot appear until the latch opens.
            if (deep && hooks->holdCreate)
                hooks->hold.wait();
            std::optional<MultiAppApplication> found = standardInspect(url, deep);
            if (found && hooks->refuse)
                found->version = "refused";
            return found;
        };
        // All running checks of this service come through here, not just those of a restore. Tests
        // that set holdRestore or running therefore let the page settle first.
        functions.isRunning = [hooks = hooks](const MultiAppInstance&) {
            if (hooks->holdRestore)
                hooks->restoreHold.wait();
            return hooks->running.load();
        };
        // The plan is held back until the test opens the latch, which gives it time to look at the
        // callout without a plan.
        if (hooks->signingPlan) {
            functions.signingPlan = [hooks = hooks](const MultiAppApplication&, const Uuid&, std::string_view) {
                hooks->signingHold.wait();
                return *hooks->signingPlan;
            };
        }
        service = std::make_shared<MultiAppService>(store().storageDirectory(), functions, ToolPaths());
        startModel();
        // process.execute is left out, as nothing done in the sheets here needs it.
        grant({kInspect, kModifyCopy});
        view = new MultiAppView(model.get(), service, nullptr);
        showInWindow(view, {1100, 760});
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(settle(*view));
        return *view;
    }

    // Asks the page for a sheet the way its own button would and waits until the sheet is visible.
    // An earlier request has to be gone before this is called, or the search could find the old
    // sheet.
    MultiAppCreateSheet& openCreate()
    {
        view->requestCreate(foo);
        MultiAppCreateSheet* sheet = nullptr;
        EXPECT_TRUE(handleEventsUntil([&] {
            // Looked up again on each pass, because the sheet does not exist yet when the request
            // is made.
            sheet = view->findChild<MultiAppCreateSheet*>();
            return sheet != nullptr && sheet->isVisible();
        }));
        return *sheet;
    }

    static void typeName(MultiAppCreateSheet& sheet, const QString& name)
    {
        // Puts the whole text in at once without key events; the tests of the keyboard use
        // typeInto.
        child<TessraGlassTextField>(sheet, QStringLiteral("multiApp.create.name"))->setText(name);
    }

    static TessraGlassButton* createButton(MultiAppCreateSheet& sheet)
    {
        return child<TessraGlassButton>(sheet, QStringLiteral("multiApp.create.create"));
    }

    /// Presses Create and waits until the instances changed or the sheet shows an error.
    std::vector<MultiAppInstance> createAndWait(MultiAppCreateSheet& sheet, std::size_t instances)
    {
        // `instances` is the total expected in the store, not the number added: a second create in
        // the same test waits for 2. The settle afterwards lets the page finish its reload, so
        // that its toast and lists can be compared.
        click(createButton(sheet));
        EXPECT_TRUE(handleEventsUntil([&] { return service->instances().size() == instances; }));
        EXPECT_TRUE(settle(*view));
        return service->instances();
    }

    // isVisible also needs the parents to be on screen, which is stricter than the isHidden checks
    // of the page tests. A widget that does not exist counts as not shown.
    static bool shown(const QWidget& root, const char* name)
    {
        auto* widget = root.findChild<QWidget*>(QString::fromLatin1(name));
        return widget != nullptr && widget->isVisible();
    }

    // The text is read whether or not the label is visible, so tests pair this with `shown` where
    // it matters.
    static std::string textOf(const QWidget& root, const char* name)
    {
        auto* label = child<TessraText>(root, QString::fromLatin1(name));
        return label ? label->fullText().toStdString() : std::string();
    }

    /// An isolated instance of Foo made through the page's service.
    MultiAppInstance makeInstance()
    {
        // Made straight through the service, so no sheet opens and the page shows no toast for it.
        // The plan gets a random id, so repeated calls make separate instances.
        return service->createInstance(service->createPlan(foo, "Foo 2", Engine::isolated, std::nullopt, Uuid::random()),
                                       std::nullopt);
    }

    MultiAppBackupsSheet& openBackups(const MultiAppInstance& instance)
    {
        view->setBackupTarget(MultiAppView::BackupTarget{instance});
        MultiAppBackupsSheet* sheet = nullptr;
        EXPECT_TRUE(handleEventsUntil([&] {
            sheet = view->findChild<MultiAppBackupsSheet*>();
            return sheet != nullptr && sheet->isVisible();
        }));
        // Rows added to a shown list show on the next turn of the event loop.
        QApplication::processEvents();
        return *sheet;
    }

    // Meant to be called right after a click: it relies on the click having marked the sheet as
    // working, as otherwise the wait would end at once. The extra round of events lets the new
    // rows appear.
    static void waitIdle(MultiAppBackupsSheet& sheet)
    {
        EXPECT_TRUE(handleEventsUntil([&] { return !sheet.isWorking(); }));
        QApplication::processEvents();
    }

    // The texts come in the order of the rows below the sheet, which is what the newest-first test
    // compares.
    static std::vector<std::string> details(const QWidget& sheet)
    {
        std::vector<std::string> result;
        for (const TessraText* label : sheet.findChildren<TessraText*>(QStringLiteral("multiApp.backups.detail")))
            result.push_back(label->fullText().toStdString());
        return result;
    }

    // Made with the fixture and not in show(), so a test can fill in engines, warnings or a plan
    // beforehand.
    std::shared_ptr<Hooks> hooks = std::make_shared<Hooks>();
    std::shared_ptr<MultiAppService> service;
    // Set anew by each show(); a test that destroys the windows must call show() again before it
    // uses this.
    MultiAppView* view = nullptr;
    MultiAppApplication foo;
};

// MARK: - Create sheet

TEST_F(MultiAppSheets, TheEnginesComeFromTheAnalyzerWithoutVirtualized)
{
    struct Case {
        std::vector<Engine> supported;
        Engine recommended;
        Engine expected;
        std::size_t segments;
    };
    // Recommended clone is not listed in the first case, so the first listed engine, native, is
    // chosen from two segments. `virtualized` gets no segment, so the second case ends like the
    // empty one: isolated as a stand-by value, no segments, the hint shown and Create disabled.
    const std::vector<Case> cases{
        {{Engine::native, Engine::isolated}, Engine::clone, Engine::native, 2},
        {{Engine::virtualized}, Engine::virtualized, Engine::isolated, 0},
        {{}, Engine::clone, Engine::isolated, 0},
    };
    show();
    for (const Case& test : cases) {
        // The page stays open through all cases; the new values count because opening a sheet asks
        // for a new analysis.
        hooks->supported = test.supported;
        hooks->recommended = test.recommended;
        MultiAppCreateSheet& sheet = openCreate();
        SCOPED_TRACE(rawValue(test.expected));
        EXPECT_EQ(sheet.engine(), test.expected);
        auto* picker = child<TessraGlassSegmentedControl>(sheet, QStringLiteral("multiApp.create.engine"));
        EXPECT_EQ(picker->segments().size(), test.segments);
        EXPECT_EQ(textOf(sheet, "multiApp.create.engineDescription"),
                  text("engine." + std::string(rawValue(test.expected)) + ".description"));
        EXPECT_EQ(shown(sheet, "multiApp.create.noEngine"), test.segments == 0);
        EXPECT_EQ(createButton(sheet)->isEnabled(), test.segments > 0);
        // The request has to be gone before the next pass opens its own sheet.
        sheet.reject();
        ASSERT_TRUE(handleEventsUntil([&] { return !view->createRequest(); }));
    }
}

TEST_F(MultiAppSheets, BlankNamesAreRefusedAndNamesAreCreatedTrimmed)
{
    show();
    MultiAppCreateSheet& sheet = openCreate();
    // Spaces and tabs are stripped before the name is tested for emptiness, so this name is as
    // good as none.
    typeName(sheet, QStringLiteral(" \t  "));
    EXPECT_FALSE(createButton(sheet)->isEnabled()) << "spaces and tabs only";
    typeName(sheet, QStringLiteral("  Work  "));
    ASSERT_TRUE(createButton(sheet)->isEnabled());
    std::vector<MultiAppInstance> instances = createAndWait(sheet, 1);
    ASSERT_EQ(instances.size(), 1U);
    // The field held "  Work  "; the blanks at both ends go and the stored name is what remains.
    EXPECT_EQ(instances[0].name, "Work");
    EXPECT_TRUE(handleEventsUntil([&] { return !view->createRequest(); })) << "the sheet closes";
    EXPECT_EQ(toastText(*view), text("notify.instanceCreated"));

    MultiAppCreateSheet& second = openCreate();
    // The two rules differ on line ends: the button takes them for text and is enabled, but the
    // create finds no usable name and falls back to the default one, "Foo 实例".
    typeName(second, QStringLiteral("\n\n"));
    EXPECT_TRUE(createButton(second)->isEnabled()) << "line ends are not blanks";
    instances = createAndWait(second, 2);
    EXPECT_TRUE(std::ranges::any_of(instances, [](const MultiAppInstance& instance) { return instance.name == "Foo 实例"; }));
}

TEST_F(MultiAppSheets, TheCloneCalloutShowsTheIdentityAndKeepsOnlyTheCurrentPlan)
{
    MultiAppSigningPlan plan;
    // Differs from the identifier the sheet generates by itself, so the callout's text shows
    // whether the plan has arrived.
    plan.instanceBundleIdentifier = "com.example.foo.planned";
    plan.identity = "-";
    plan.isAdHoc = true;
    hooks->signingPlan = plan;
    show();
    MultiAppCreateSheet& sheet = openCreate();
    EXPECT_FALSE(shown(sheet, "multiApp.create.identity")) << "isolated";
    sheet.setEngine(Engine::clone);
    ASSERT_TRUE(shown(sheet, "multiApp.create.identity"));
    // Until a plan arrives the callout shows an identifier generated from the original one and the
    // sheet's instance id, and the signing line stays hidden.
    EXPECT_EQ(textOf(sheet, "multiApp.create.instanceBundleID"),
              MultiAppText::format("label.instanceBundleID", {MultiAppIdentityEngine::generatedBundleIdentifier(
                                                                  "com.example.foo", sheet.instanceID())})
                  .toStdString());
    EXPECT_FALSE(shown(sheet, "multiApp.create.signing"));

    // A plan that arrives after the engine left clone is dropped.
    sheet.setEngine(Engine::isolated);
    EXPECT_FALSE(shown(sheet, "multiApp.create.identity"));
    sheet.setEngine(Engine::clone);
    // Both requests for a plan, from the first and the second change to clone, wait on this one
    // latch, so both are released here. The engine is clone again by now, so a plan may be shown.
    hooks->signingHold.open();
    ASSERT_TRUE(handleEventsUntil([&] { return sheet.identityPlan().has_value(); }));
    EXPECT_EQ(textOf(sheet, "multiApp.create.instanceBundleID"),
              MultiAppText::format("label.instanceBundleID", {plan.instanceBundleIdentifier}).toStdString());
    // The plan is ad hoc, and the signing line has to say so with its suffix.
    const std::string signing = textOf(sheet, "multiApp.create.signing");
    EXPECT_NE(signing.find(text("label.adHocSuffix")), std::string::npos) << signing;
    sheet.setEngine(Engine::isolated);
    EXPECT_FALSE(sheet.identityPlan());
    // A plan that must not appear cannot be waited for, so late results get 50 ms to arrive before
    // the second look.
    QTest::qWait(50);
    EXPECT_FALSE(sheet.identityPlan()) << "an older request's plan stays out";
}

TEST_F(MultiAppSheets, SevenWarningsListFive)
{
    for (int index = 1; index <= 7; ++index)
        hooks->warnings.push_back("警告 " + std::to_string(index));
    show();
    MultiAppCreateSheet& sheet = openCreate();
    const auto lines = sheet.findChildren<TessraText*>(QStringLiteral("multiApp.create.warning"));
    // The list is cut after the first five in the analysis's order, so warnings 6 and 7 have no
    // line.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.front()->fullText().toStdString(), "· 警告 1");
    EXPECT_EQ(lines.back()->fullText().toStdString(), "· 警告 5");
}

TEST_F(MultiAppSheets, AnIconIsChosenRestoredAndAPictureThatCannotBeShownStillReachesTheCreate)
{
    const fs::path png = homeFolder() / "icon.png";
    writeFile(png, pngPicture());
    const fs::path notAPicture = homeFolder() / "notes.png";
    writeFile(notAPicture, "not a picture");
    show();
    MultiAppCreateSheet& sheet = openCreate();
    // The chooser below returns whatever this holds at the time of the click: a path is a choice,
    // an empty value a cancelled dialog. Replacing the chooser also keeps a modal file dialog from
    // stopping the test.
    std::optional<fs::path> answer = png;
    sheet.setIconChooser([&answer](QWidget*) { return answer; });
    EXPECT_FALSE(shown(sheet, "multiApp.create.restoreDefault"));
    click(child<TessraGlassButton>(sheet, QStringLiteral("multiApp.create.chooseImage")));
    // The preview comes later than the path, so it has to be waited for.
    ASSERT_TRUE(handleEventsUntil([&] { return sheet.showsChosenIcon(); }));
    EXPECT_TRUE(shown(sheet, "multiApp.create.restoreDefault"));

    answer.reset();
    click(child<TessraGlassButton>(sheet, QStringLiteral("multiApp.create.chooseImage")));
    EXPECT_EQ(sheet.iconPath(), png) << "a cancelled choice keeps the earlier one";

    // Going back to the default clears the path as well as the preview, and the button that did it
    // hides itself again.
    click(child<TessraGlassButton>(sheet, QStringLiteral("multiApp.create.restoreDefault")));
    EXPECT_FALSE(sheet.iconPath());
    EXPECT_FALSE(sheet.showsChosenIcon());
    EXPECT_FALSE(shown(sheet, "multiApp.create.restoreDefault"));

    answer = notAPicture;
    click(child<TessraGlassButton>(sheet, QStringLiteral("multiApp.create.chooseImage")));
    // The path is accepted without a look at the file's content. Just the preview fails, and the
    // path still goes to the create.
    EXPECT_EQ(sheet.iconPath(), notAPicture);
    QTest::qWait(100);
    EXPECT_FALSE(sheet.showsChosenIcon()) << "the preview falls back";
    const std::vector<MultiAppInstance> instances = createAndWait(sheet, 1);
    ASSERT_EQ(instances.size(), 1U);
    // An unusable picture does not stop the create: the instance is made, without an icon of its
    // own.
    EXPECT_FALSE(instances[0].customIconPath) << "no icon could be made from it";
}

TEST_F(MultiAppSheets, ARefusedCreateKeepsTheSheetAndItsInputs)
{
    show();
    MultiAppCreateSheet& sheet = openCreate();
    typeName(sheet, QStringLiteral("Work"));
    // Set after the sheet is open, so the sheet still offers its engines and the refusal comes
    // from the read made by the create.
    hooks->refuse = true;
    click(createButton(sheet));
    ASSERT_TRUE(handleEventsUntil([&] { return sheet.errorMessage().has_value(); }));
    EXPECT_TRUE(shown(sheet, "multiApp.create.error"));
    EXPECT_TRUE(textOf(sheet, "multiApp.create.error").starts_with("不兼容：")) << textOf(sheet, "multiApp.create.error");
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.name(), QStringLiteral("Work"));
    EXPECT_TRUE(createButton(sheet)->isEnabled());
    EXPECT_TRUE(service->instances().empty());

    hooks->refuse = false;
    // Without the hold the create could be over before the cleared error and the disabled button
    // were checked.
    hooks->holdCreate = true;
    click(createButton(sheet));
    EXPECT_FALSE(shown(sheet, "multiApp.create.error")) << "a new create clears the line";
    EXPECT_FALSE(createButton(sheet)->isEnabled()) << "while working";
    hooks->hold.open();
    EXPECT_TRUE(handleEventsUntil([&] { return service->instances().size() == 1; }));
}

TEST_F(MultiAppSheets, ACreateCancelledWhileItRunsStillReachesThePage)
{
    show();
    MultiAppCreateSheet& sheet = openCreate();
    hooks->holdCreate = true;
    click(createButton(sheet));
    // Once the read waits, the create is certainly under way, so the cancel below cannot come
    // before its start.
    ASSERT_TRUE(handleEventsUntil([&] { return hooks->hold.hasWaiters(); }));
    click(child<TessraGlassButton>(sheet, QStringLiteral("multiApp.create.cancel")));
    ASSERT_TRUE(handleEventsUntil([&] { return !view->createRequest(); }));
    // Opened while the old create still waits, so its completion arrives when a different request
    // is open.
    MultiAppCreateSheet& newer = openCreate();
    typeName(newer, QStringLiteral("Typed"));
    // Cleared before the latch opens, so later deep reads no longer go to the latch at all.
    hooks->holdCreate = false;
    hooks->hold.open();
    // The page's own list is checked, not the service's: the create must be reported although its
    // sheet has closed.
    ASSERT_TRUE(handleEventsUntil([&] { return view->instances().size() == 1; })) << "the page reloads";
    EXPECT_EQ(toastText(*view), text("notify.instanceCreated"));
    EXPECT_TRUE(newer.isVisible()) << "the newer sheet stays";
    EXPECT_EQ(newer.name(), QStringLiteral("Typed"));
}

TEST_F(MultiAppSheets, ScreenshotsOfTheCreateSheet)
{
    // Three engines with clone recommended fill the picker and show the identity callout, which
    // makes for a full sheet.
    hooks->supported = {Engine::isolated, Engine::native, Engine::clone};
    hooks->recommended = Engine::clone;
    hooks->warnings = {"创建前请先退出原应用。", "该应用使用钥匙串，实例之间可能共享登录状态。"};
    inEachLanguage([this](const std::string&) {
        MultiAppView& page = show();
        MultiAppCreateSheet& sheet = openCreate();
        QTest::qWait(100);
        // The engines' names fit their picker inside the settings card in either language.
        auto* picker = sheet.findChild<QWidget*>(QStringLiteral("multiApp.create.engine"));
        auto* card = sheet.findChild<QWidget*>(QStringLiteral("multiApp.create.settings"));
        ASSERT_NE(picker, nullptr);
        ASSERT_NE(card, nullptr);
        // The picker's right edge is mapped into the card's coordinates: a card 400 wide allows an
        // edge up to 400.
        EXPECT_LE(picker->mapTo(card, QPoint(picker->width(), 0)).x(), card->width());
        EXPECT_FALSE(QImage(saveScreenshot(sheet, "multiapp-create-sheet")).isNull());
        sheet.reject();
        destroyWindows();
        (void)page;
        // The model goes after the windows that use it, and show() makes a new one for the next
        // language.
        model.reset();
        QApplication::processEvents();
    });
}

/// Keys go through a private X server, as a person types them.
class MultiAppCreateSheetKeys : public MultiAppSheets {
protected:
    MultiAppCreateSheetKeys() : MultiAppSheets(true) {}

    // Keys go to the window that has the keyboard, so the sheet must be exposed and active before
    // they are sent. A failed ASSERT here leaves just this helper, and the test itself goes on.
    static void typeInto(QDialog& sheet, const std::string& key)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        sheet.activateWindow();
        ASSERT_TRUE(handleEventsUntil([&] { return sheet.isActiveWindow(); })) << "the sheet never got the keyboard";
        typeKeys(key);
    }
};

TEST_F(MultiAppCreateSheetKeys, ReturnCreatesOnlyWhileCreateMayBePressedAndEscapeCloses)
{
    show();
    MultiAppCreateSheet& sheet = openCreate();
    typeName(sheet, QStringLiteral("   "));
    typeInto(sheet, "Return");
    // Nothing should happen, so there is no condition to wait for; the pause gives a wrongly
    // started create time to show itself.
    QTest::qWait(200);
    EXPECT_FALSE(sheet.isWorking());
    EXPECT_TRUE(service->instances().empty());

    typeName(sheet, QStringLiteral("Keyed"));
    typeInto(sheet, "Return");
    ASSERT_TRUE(handleEventsUntil([&] { return service->instances().size() == 1; }));
    ASSERT_TRUE(handleEventsUntil([&] { return !view->createRequest(); }));

    MultiAppCreateSheet& second = openCreate();
    typeInto(second, "Escape");
    EXPECT_TRUE(handleEventsUntil([&] { return !view->createRequest(); }));
    // Still the one instance made by Return: Escape closes the second sheet without creating.
    EXPECT_EQ(service->instances().size(), 1U);
}

TEST_F(MultiAppCreateSheetKeys, ReturnPressesNoButtonOfTheBackupsSheetAndEscapeClosesIt)
{
    show();
    const MultiAppInstance instance = makeInstance();
    MultiAppBackupsSheet& sheet = openBackups(instance);
    // The button gets the focus on purpose: Return would press it if the sheet let its buttons
    // react to that key.
    child<QPushButton>(sheet, QStringLiteral("multiApp.backups.create"))->setFocus();
    typeInto(sheet, "Return");
    QTest::qWait(200);
    EXPECT_FALSE(sheet.isWorking());
    EXPECT_TRUE(service->backups(instance.id).empty());
    typeInto(sheet, "Escape");
    EXPECT_TRUE(handleEventsUntil([&] { return !view->backupTarget(); }));
}

// MARK: - Backups sheet

TEST_F(MultiAppSheets, BackupsAreListedNewestFirstWithWhatTheyHold)
{
    show();
    const MultiAppInstance instance = makeInstance();
    MultiAppBackupsSheet& sheet = openBackups(instance);
    EXPECT_TRUE(shown(sheet, "multiApp.backups.empty"));
    EXPECT_EQ(textOf(sheet, "multiApp.backups.empty"), text("empty.backups"));

    click(child<QPushButton>(sheet, QStringLiteral("multiApp.backups.create")));
    waitIdle(sheet);
    ASSERT_EQ(sheet.backups().size(), 1U);
    EXPECT_TRUE(shown(sheet, "multiApp.backups.message"));
    EXPECT_EQ(textOf(sheet, "multiApp.backups.message"),
              MultiAppText::format("backup.backedUpTo", {sheet.backups()[0].path.path.string()}).toStdString());
    QTest::qWait(1100); // creation times a second apart order the list

    click(child<ToggleSwitch>(sheet, QStringLiteral("multiApp.backups.includeData")));
    ASSERT_TRUE(sheet.includeDataInBackup());
    click(child<QPushButton>(sheet, QStringLiteral("multiApp.backups.create")));
    waitIdle(sheet);
    ASSERT_EQ(sheet.backups().size(), 2U);
    // The second backup is the one with data, so this flag tells the two apart and proves the
    // order.
    EXPECT_TRUE(sheet.backups()[0].includesData) << "newest first";
    const std::vector<std::string> shownDetails = details(sheet);
    ASSERT_EQ(shownDetails.size(), 2U);
    EXPECT_EQ(shownDetails[0],
              MultiAppText::format("backup.recordDetail", {MultiAppText::date(sheet.backups()[0].createdAt).toStdString(),
                                                           text("backup.includesData")})
                  .toStdString());
    // The older backup was made with the switch off, so its row names just the application and its
    // configuration.
    EXPECT_NE(shownDetails[1].find(text("backup.appAndConfig")), std::string::npos);
    EXPECT_TRUE(sheet.isVisible()) << "the sheet stays open";
    EXPECT_EQ(toastText(*view), text("notify.backupCompleted"));
}

TEST_F(MultiAppSheets, ARestoreAddsTheSafetyBackupAndRestoresDataOnlyFromABackupWithData)
{
    show();
    const MultiAppInstance instance = makeInstance();
    // Made without data and through the service, so the sheet finds one backup when it opens.
    service->backupInstance(instance.id, std::nullopt, false);
    QTest::qWait(1100); // creation times a second apart order the list
    MultiAppBackupsSheet& sheet = openBackups(instance);
    ASSERT_EQ(sheet.backups().size(), 1U);
    const Uuid original = sheet.backups()[0].id;
    // Restoring data is switched on although the backup holds none; the hint is shown and the
    // restore still has to succeed.
    click(child<ToggleSwitch>(sheet, QStringLiteral("multiApp.backups.restoreData")));
    EXPECT_TRUE(shown(sheet, "multiApp.backups.restoreDataHint"));
    click(child<QPushButton>(sheet, QStringLiteral("multiApp.backups.restore")));
    waitIdle(sheet);
    EXPECT_FALSE(sheet.errorMessage()) << sheet.errorMessage().value_or(QString()).toStdString();
    ASSERT_EQ(sheet.backups().size(), 2U);
    // A restore first backs up the present state, so the list grows from 1 to 2 and the new entry,
    // which includes data, takes the first place.
    EXPECT_NE(sheet.backups()[0].id, original) << "the safety backup is at the top";
    EXPECT_TRUE(sheet.backups()[0].includesData);
    EXPECT_EQ(textOf(sheet, "multiApp.backups.message"),
              MultiAppText::format("backup.restored", {instance.name, instance.version}).toStdString());

    click(child<QPushButton>(sheet, QStringLiteral("multiApp.backups.refresh")));
    EXPECT_TRUE(shown(sheet, "multiApp.backups.message")) << "Refresh keeps the green line";
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(MultiAppSheets, ARestoreOfARunningInstanceShowsTheRefusalAndChangesNothing)
{
    show();
    const MultiAppInstance instance = makeInstance();
    service->backupInstance(instance.id, std::nullopt, false);
    MultiAppBackupsSheet& sheet = openBackups(instance);
    ASSERT_TRUE(settle(*view));
    // Any toast from before is removed, so an empty toast at the end means that the page heard
    // nothing of the refused restore.
    view->toasts().dismiss();
    hooks->running = true;
    click(child<QPushButton>(sheet, QStringLiteral("multiApp.backups.restore")));
    waitIdle(sheet);
    EXPECT_EQ(textOf(sheet, "multiApp.backups.error"), "任务仍在运行：实例正在运行，请先停止后再恢复。");
    EXPECT_TRUE(shown(sheet, "multiApp.backups.error"));
    EXPECT_FALSE(shown(sheet, "multiApp.backups.message"));
    // The refusal comes before the safety backup is made, so the count stays at 1.
    EXPECT_EQ(sheet.backups().size(), 1U);
    EXPECT_EQ(toastText(*view), "") << "the page is not told";
}

TEST_F(MultiAppSheets, ClosingDuringARestoreStillRefreshesThePage)
{
    show();
    const MultiAppInstance instance = makeInstance();
    service->backupInstance(instance.id, std::nullopt, false);
    MultiAppBackupsSheet& sheet = openBackups(instance);
    ASSERT_TRUE(settle(*view));
    view->toasts().dismiss();
    hooks->holdRestore = true;
    click(child<QPushButton>(sheet, QStringLiteral("multiApp.backups.restore")));
    // Waits until the restore has reached its running check, so that the sheet is closed in the
    // middle of the work and not ahead of it.
    ASSERT_TRUE(handleEventsUntil([&] { return hooks->restoreHold.hasWaiters(); }));
    click(child<QPushButton>(sheet, QStringLiteral("multiApp.backups.close")));
    ASSERT_TRUE(handleEventsUntil([&] { return !view->backupTarget(); }));
    hooks->holdRestore = false;
    hooks->restoreHold.open();
    EXPECT_TRUE(handleEventsUntil([&] { return toastText(*view) == text("notify.backupCompleted"); }));
    // The backup made above and the restore's safety backup: the restore ran on to its end without
    // its sheet.
    EXPECT_EQ(service->backups(instance.id).size(), 2U);
}

TEST_F(MultiAppSheets, ScreenshotsOfTheBackupsSheet)
{
    inEachLanguage([this](const std::string&) {
        show();
        const MultiAppInstance instance = makeInstance();
        // One backup without data and one with it, so the picture has both kinds of row.
        service->backupInstance(instance.id, std::nullopt, false);
        service->backupInstance(instance.id, std::nullopt, true);
        MultiAppBackupsSheet& sheet = openBackups(instance);
        click(child<ToggleSwitch>(sheet, QStringLiteral("multiApp.backups.restoreData")));
        QTest::qWait(100);
        EXPECT_FALSE(QImage(saveScreenshot(sheet, "multiapp-backups-sheet")).isNull());
        sheet.reject();
        destroyWindows();
        model.reset();
        QApplication::processEvents();
    });
}

} // namespace
} // namespace tessra::test
