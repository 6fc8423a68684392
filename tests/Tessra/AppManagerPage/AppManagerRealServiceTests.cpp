/*
 * Runs the application manager page over its real service and checks what happens outside it:
 * files moved to the trash, programs that ran, calls on a private session bus and the icons
 * decoded. The fixture writes a small bundle before the page opens, so the first scan finds it and
 * openPage can return its card. The tests then press the card's buttons and wait for an effect on
 * disk or on screen, since programs and scans finish in their own time. Handlers installed for the
 * whole process are put back afterwards.
 */
#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "Platform/Qt/FileManagerReveal.h"
#include "Platform/Qt/QtWorkspace.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/AppManager/AppManagerPage.h"
#include "Tessra/Pages/AppManager/AppManagerRow.h"
#include "Tessra/Pages/AppManager/AppManagerTrashDialog.h"
#include "Tessra/Pages/Manager/LazyCardGrid.h"
#include "TessraBuiltins/Qt/FileIcons.h"
#include "TessraBuiltins/Qt/RepairConfirmer.h"
#include "TessraBuiltins/SecurityFix/SecurityFixLaunch.h"

#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include "tests/Support/BundleFixture.h"
#include "tests/Support/DesktopEntryFixture.h"
#include "tests/Support/FakeFileManager.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/Quarantine.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Tessra/PageTestSupport/IconBytes.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <functional>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// The real page over the real service, in a home of the test's own with one bundle in
/// ~/Applications whose program leaves a marker when it runs.
class AppManagerRealServiceTest : public WindowTest {
protected:
    // A desktop of the test's own, its system folder empty unless a test writes there.
    DesktopEntryFixture desktop;
    // The fields below are initialised in the order of declaration and build their paths from this
    // reference, so `desktop` and `user` have to stay ahead of them.
    ScopedUserFolders& user = desktop.user;
    // A repair that needed administrator rights would be cancelled, never prompted.
    ScopedEnvironmentVariable noPrompt{"TESSRA_STANDIN_ADMIN", "cancel"};
    FakeModel model = makeModel();
    // Written into the bundle's property list and also used as the name of its data and cache
    // folders; cleaning finds them through this match.
    std::string identifier = uniqueBundleIdentifier("cn.tessra.test.probe");
    fs::path bundle = user.home / "Applications/Probe.app";
    fs::path marker = user.folder / "ran";
    AppManagerPage* page = nullptr;

    AppManagerRealServiceTest()
    {
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
        // The executable and icon entries name the files written next. The icon is given as
        // "Probe" without an extension and has to be found as Probe.icns.
        writeInfoPlist(bundle, {{"CFBundleExecutable", "Probe"}, {"CFBundleIdentifier", identifier},
                                {"CFBundleName", "Probe"}, {"CFBundleIconFile", "Probe"}});
        // The single quotes keep the marker's path in one piece if it contains spaces.
        writeExecutable(bundle / "Contents/MacOS/Probe", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
        // PNG data under an .icns name; the icon test reads this picture back through the bundle.
        writeFile(bundle / "Contents/Resources/Probe.icns", pngBytes(64));
    }
    // The confirmer is static and outlives the fixture, so one installed by a test would otherwise
    // answer in the next.
    ~AppManagerRealServiceTest() override { SecurityFixLaunch::setConfirmer({}); }

    AppManagerRow& openPage(int cards = 1)
    {
        // With the calls left out the page works on the real service, and it has to manage without
        // a toolbar.
        page = new AppManagerPage(model.model.get(), nullptr);
        showInWindow(page);
        // Both conditions are needed: the card count is only final when loading has ended, and
        // `cards` covers tests that add entries of their own. The bundle is expected at position 0
        // in either case.
        EXPECT_TRUE(handleEventsUntil([&] { return !page->isLoading() && page->cardGrid()->count() == cards; }));
        AppManagerRow* card = page->cardAt(0);
        EXPECT_NE(card, nullptr);
        EXPECT_EQ(card->app().path, bundle.string());
        return *card;
    }

    static QMessageBox* shownMessageBox()
    {
        // Looks through all widgets because the box need not belong to the page. Hidden boxes are
        // passed over, so null also tells a test that the box has been closed.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
                return box;
        }
        return nullptr;
    }

    static void press(AppManagerRow& card, const char* action)
    {
        card.findChild<QAbstractButton*>(QString::fromLatin1(action))->click();
    }
};

TEST_F(AppManagerRealServiceTest, OpenRunsTheBundlesProgram)
{
    AppManagerRow& card = openPage();
    press(card, "action.open");
    // The program runs as a process of its own, so the marker may appear some time after the
    // click.
    EXPECT_TRUE(handleEventsUntil([&] { return fs::exists(marker); }));
    EXPECT_FALSE(model.model->toasts().toast().has_value()) << "nothing to report";
}

TEST_F(AppManagerRealServiceTest, TrashMovesTheBundleAndOnlyWithCleaningItsData)
{
    // Both passes share one home, so each begins by emptying the trash and restoring what the pass
    // before moved away.
    for (const bool alsoClean : {false, true}) {
        SCOPED_TRACE(alsoClean ? "trash and clean" : "trash only");
        fs::remove_all(user.data / "Trash");
        // True only in the second pass, as the first one trashed the bundle. The property list
        // alone is enough here, since nothing is run or drawn.
        if (!fs::exists(bundle)) {
            writeInfoPlist(bundle, {{"CFBundleExecutable", "Probe"}, {"CFBundleIdentifier", identifier}});
        }
        const fs::path support = user.data / identifier;
        const fs::path caches = user.caches / identifier;
        writeFile(support / "settings.json", "{}");
        writeFile(caches / "cache.bin", "x");
        // Lies beside the bundle's data but under another identifier, so it shows that cleaning
        // goes by the identifier and not by the folder.
        const fs::path bystander = user.data / "com.example.other";
        writeFile(bystander / "keep", "keep");
        destroyWindows();
        AppManagerRow& card = openPage();
        press(card, "action.trash");
        auto* dialog = page->findChild<AppManagerTrashDialog*>();
        ASSERT_NE(dialog, nullptr);
        (alsoClean ? dialog->trashAndCleanButton() : dialog->trashOnlyButton())->click();
        // The card disappears only with the rescan, which follows the cleaning, so the checks on
        // the data folders do not come too early.
        ASSERT_TRUE(handleEventsUntil([&] { return !fs::exists(bundle) && page->cardGrid()->count() == 0; }));
        EXPECT_TRUE(fs::exists(user.trashedFiles() / "Probe.app/Contents/Info.plist"));
        EXPECT_EQ(fs::exists(support), !alsoClean);
        EXPECT_EQ(fs::exists(caches), !alsoClean);
        // Cleaned data is moved to the trash and not deleted, so it can be found there by its
        // name.
        EXPECT_EQ(fs::exists(user.trashedFiles() / identifier), alsoClean);
        EXPECT_TRUE(fs::exists(bystander / "keep")) << "nothing else is touched";
        std::size_t trashed = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(user.trashedFiles()))
            ++trashed;
        // With cleaning these are the bundle, the data folder and the cache folder. The last two
        // have the same name, so a count of 3 also shows that neither replaced the other in the
        // trash.
        EXPECT_EQ(trashed, alsoClean ? 3U : 1U);
    }
}

TEST_F(AppManagerRealServiceTest, AQuarantinedBundleAsksThroughTheRealConfirmerAndCancelOpensNothing)
{
    setQuarantine(bundle);
    RepairConfirmer::install();
    AppManagerRow& card = openPage();
    // Three ways of not agreeing. The last destroys the box without any button being pressed, and
    // that has to count as a refusal too.
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> decline;
    } cases[] = {
        {"Cancel", [](QMessageBox& box) { box.defaultButton()->click(); }},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"the box destroyed", [](QMessageBox& box) { delete &box; }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The same card is pressed in every round, so a refusal must leave it able to ask again.
        press(card, "action.open");
        QMessageBox* box = nullptr;
        ASSERT_TRUE(handleEventsUntil([&] {
            box = shownMessageBox();
            return box != nullptr;
        }));
        // Over the active window when there is one; the suite's X server may have none active.
        EXPECT_EQ(box->windowModality(), box->parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_TRUE(box->text().contains(QStringLiteral("Probe"))) << "the title names the application: " << box->text().toStdString();
        ASSERT_NE(box->defaultButton(), nullptr);
        // Return and Escape therefore both decline; agreeing takes a deliberate choice of the
        // other button.
        EXPECT_EQ(box->defaultButton(), box->escapeButton());
        // `box` must not be used after this call, because the box may be gone, as it certainly is
        // in the last case.
        test.decline(*box);
        ASSERT_TRUE(handleEventsUntil([&] { return shownMessageBox() == nullptr; }));
    }
    // Time for a program started by mistake to leave its marker, without which the next check
    // would pass too easily.
    QTest::qWait(300);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(hasQuarantine(bundle));
    EXPECT_FALSE(model.model->toasts().toast().has_value()) << "a declined repair reports nothing";
}

TEST_F(AppManagerRealServiceTest, RevealReachesTheFileManagerThroughTheQtWorkspace)
{
    // The bus comes first because the fake file manager and the workspace both connect to it.
    PrivateSessionBus bus;
    FakeFileManager manager(bus.address(), false);
    // Collects folders passed to the second way of revealing. It has to stay empty, which shows
    // that the request went over the bus.
    std::vector<fs::path> opened;
    const auto previous = Workspace::install(std::make_shared<QtWorkspace>(
        FileManagerReveal(bus.connection(), [&](const fs::path& folder) { opened.push_back(folder); }),
        UrlOpener(user.folder / "Tessra.app")));
    AppManagerRow& card = openPage();
    press(card, "action.reveal");
    const bool shown = handleEventsUntil([&] { return !manager.shown().empty(); });
    // Put back before the ASSERT, which may leave the test. The installed workspace refers to the
    // local `opened` and must not stay in use after it.
    Workspace::install(previous);
    ASSERT_TRUE(shown);
    // A list with a single entry: the bundle's own path, not its folder, as a fully encoded file
    // URL.
    EXPECT_EQ(manager.shown().front(),
              QStringList{QUrl::fromLocalFile(QString::fromStdString(bundle.string())).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(opened.empty());
}

TEST_F(AppManagerRealServiceTest, ADesktopEntryCardOpensLikeABundlesCard)
{
    const fs::path entryMarker = user.folder / "entry-ran";
    const fs::path program = user.folder / "entry-program";
    writeExecutable(program, "#!/bin/sh\ntouch '" + entryMarker.string() + "'\n");
    DesktopEntryFixture::writeEntry(desktop.userApplications, "zeta-tool.desktop",
                                    "Name=Zeta Tool\nExec=" + program.string() + "\n");
    // Two cards are expected, the bundle from the fixture and the entry just written.
    openPage(2);
    AppManagerRow* entryCard = nullptr;
    for (int index = 0; index < 2; ++index) {
        // The entry is picked by its kind, so the loop does not rely on its position.
        if (page->cardAt(index)->app().kind == ManagedApplication::Kind::desktopEntry)
            entryCard = page->cardAt(index);
    }
    ASSERT_NE(entryCard, nullptr);
    EXPECT_EQ(entryCard->app().name, "Zeta Tool");
    EXPECT_FALSE(entryCard->app().isSystem) << "the user's own entry shows without the system toggle";
    press(*entryCard, "action.open");
    EXPECT_TRUE(handleEventsUntil([&] { return fs::exists(entryMarker); }));
}

TEST_F(AppManagerRealServiceTest, FileIconsDecodeOnlyWhatIsSafeAndSmall)
{
    // The icon themes are the machine's, found through the system data folders.
    const ScopedEnvironmentVariable themes{"XDG_DATA_DIRS", (desktop.system / "share").string() + ":/usr/share"};
    const QImage icon = FileIcons::image(bundle, 32);
    // The source picture is 64 pixels wide and 32 are asked for, so it has to be scaled down; the
    // red centre shows that it is the bundle's own picture.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixelColor(16, 16), QColor(Qt::red));

    const fs::path escaping = user.home / "Applications/Escaping.app";
    writeInfoPlist(escaping, {{"CFBundleIconFile", "../x"}});
    // From Contents/Resources the name "../x" leads to exactly this file. It exists and holds a
    // valid picture, so an empty result can only come from refusing the name.
    writeFile(escaping / "Contents/x.icns", pngBytes(16));
    EXPECT_TRUE(FileIcons::image(escaping, 32).isNull()) << "the icon name is one component";
    EXPECT_FALSE(FileIcons::typeIcon(escaping).isNull()) << "the type icon stands in";
    EXPECT_EQ(FileIcons::typeIcon(escaping).name(), QStringLiteral("application-x-executable"));

    const fs::path large = user.folder / "large.png";
    // The size is what counts here: the same kind of picture with 128 is accepted below and scaled
    // to 48.
    writeFile(large, pngBytes(5000));
    EXPECT_TRUE(FileIcons::image(large, 32).isNull()) << "larger than the kit decodes";
    const fs::path vector = user.folder / "icon.svg";
    writeFile(vector, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\"/></svg>");
    EXPECT_TRUE(FileIcons::image(vector, 32).isNull()) << "no vector pictures from outside";
    const fs::path picture = user.folder / "chosen.png";
    writeFile(picture, pngBytes(128));
    EXPECT_EQ(FileIcons::image(picture, 48).size(), QSize(48, 48));
    EXPECT_FALSE(FileIcons::typeIcon(user.folder.path()).isNull());

    // A desktop entry's icon file is a system file: SVG is drawn too. A theme name is the type icon's.
    const fs::path svg = user.folder / "entry-icon.svg";
    // The same format was refused above when the file was passed directly; here it is reached
    // through the entry's Icon line and is drawn.
    writeFile(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" fill=\"red\"/></svg>");
    const fs::path withFile = DesktopEntryFixture::writeEntry(desktop.userApplications, "drawn.desktop",
                                                              "Name=Drawn\nExec=/bin/true\nIcon=" + svg.string() + "\n");
    const QImage drawn = FileIcons::image(withFile, 32);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), QSize(32, 32));
    const fs::path themed = DesktopEntryFixture::writeEntry(desktop.userApplications, "themed.desktop",
                                                            "Name=Themed\nExec=/bin/true\nIcon=folder\n");
    // "folder" is a theme name and not a file, so there is no picture to decode and the name has
    // to turn up in the type icon instead.
    EXPECT_TRUE(FileIcons::image(themed, 32).isNull());
    EXPECT_EQ(FileIcons::typeIcon(themed).name(), QStringLiteral("folder"));
}

} // namespace
} // namespace tessra::test
