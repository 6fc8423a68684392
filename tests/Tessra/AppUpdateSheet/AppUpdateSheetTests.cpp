/*
 * Drives the update sheet against a model whose service calls the tests can hold, let go and make
 * fail, so that a phase of the update stays still while the widgets are read. openSheet() offers a
 * release, lets the model check for it and shows the sheet over a window; the tests then find
 * widgets by object name and compare them with localized text. A gate has to be closed before the
 * action that runs into it, and opened before the next phase is awaited. Tests that open several
 * sheets remove each one before resetting the model it points to.
 */
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Update/AppUpdateSheet.h"
#include "Tessra/Shell/ApplicationIcon.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/TessraError.h"

#include "tests/Tessra/PageTestSupport/HeldFakeModel.h"
#include "tests/Tessra/PageTestSupport/PageSeeds.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace tessra::test {
namespace {

using Kind = AppUpdatePhase::Kind;

QString localized(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

// Adds no state of its own: the model, the probe and the page services come from the base.
// openSheet() can therefore be called again within one test, once the earlier sheet and model are
// gone.
class AppUpdateSheetTest : public HeldModelTest {
protected:
    /// The sheet over a window, as the root view presents it, for a model that found `release`.
    AppUpdateSheet& openSheet(std::optional<AppReleaseInfo> release = makeRelease())
    {
        start();
        // The release has to be on offer before the check, since the check is what brings it into
        // the model. With nullopt the check finds nothing and the sheet opens without facts.
        pageServices->offerRelease(std::move(release));
        checkForAppUpdate();
        QWidget& window = show(new QWidget, {900, 640});
        auto* sheet = new AppUpdateSheet(model.get(), &window);
        // Modality has to be set before the dialog is shown, as Qt ignores a change on a visible
        // window.
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
        // Key presses and grabs need a window that is really up. This is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value; after a timeout the sheet is
        // still returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        return *sheet;
    }

    // Runs events until the phase is of this kind, and gives false when the wait ends without it.
    // Only the kind is compared, so progress or a message has to be checked separately.
    [[nodiscard]] bool reaches(Kind kind)
    {
        return handleEventsUntil([&] { return model->appUpdatePhase().kind == kind; });
    }

    // Searches all descendants by name and type and gives null when either differs, so the names
    // in the tests must be the ones the sheet sets. Plain QWidget is enough for visibility and
    // size; text and progress need the concrete class.
    template <class Widget = QWidget>
    static Widget* find(const QWidget& sheet, const char* name)
    {
        return sheet.findChild<Widget*>(QString::fromLatin1(name));
    }
};

TEST(AppUpdateSheetPercent, DropsTheFractionOfAWholePercentage)
{
    // The fraction is cut, not rounded, so 0.999 is still 99. The rows 0.29 and 0.57 catch a bare
    // cast: as doubles, times 100, they come out just below 29 and 57 and would give 28 and 56.
    // Values outside 0 to 1 are clamped, and NaN counts as 0.
    const std::pair<double, int> cases[] = {
        {0.0, 0},   {0.5, 50},  {0.999, 99}, {1.0, 100}, {0.29, 29}, {0.57, 57},
        {1.5, 100}, {-0.2, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [fraction, percent] : cases)
        EXPECT_EQ(AppUpdateSheet::percent(fraction), percent) << fraction;
}

TEST_F(AppUpdateSheetTest, TheSheetFollowsEveryPhaseOfTheUpdate)
{
    AppUpdateSheet& sheet = openSheet();
    QPushButton* install = sheet.installButton();
    QPushButton* cancel = sheet.cancelButton();
    // The order is busy, download, failure. Reading all three at once also proves that the areas
    // of the other phases are hidden; checking and installing share the busy area and differ in
    // its text.
    const auto statusShown = [&] {
        return std::tuple{find(sheet, "appUpdateBusy")->isVisible(), find(sheet, "appUpdateDownload")->isVisible(),
                          find(sheet, "appUpdateFailure")->isVisible()};
    };

    // Idle with a compatible release: nothing under the facts, both buttons usable.
    EXPECT_EQ(statusShown(), std::tuple(false, false, false));
    EXPECT_TRUE(install->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());

    // Checking.
    probe->close("checkForAppUpdate");
    // The gate closed above holds this check. Were it open, the check could be over before the
    // widgets are read.
    model->checkForAppUpdate(false);
    ASSERT_TRUE(reaches(Kind::checking));
    EXPECT_EQ(statusShown(), std::tuple(true, false, false));
    EXPECT_EQ(find<TessraText>(sheet, "appUpdateBusyText")->fullText(), localized("appUpdate.checking"));
    EXPECT_FALSE(install->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    probe->open("checkForAppUpdate");
    ASSERT_TRUE(reaches(Kind::idle));

    // Downloading, with the progress the download reported.
    probe->close("downloadAppUpdate");
    // Closed before the click together with the download gate. Otherwise, opening the download
    // later would let the install run through before its phase could be seen.
    probe->close("installAppUpdate");
    click(*install);
    // Waits for the exact progress and not just the kind, because the text and the bar are
    // compared right afterwards.
    ASSERT_TRUE(handleEventsUntil([&] { return model->appUpdatePhase() == AppUpdatePhase::downloading(0.999); }));
    EXPECT_EQ(statusShown(), std::tuple(false, true, false));
    EXPECT_EQ(find<TessraText>(sheet, "appUpdateDownloadText")->fullText().toStdString(),
              L10n::format("appUpdate.downloading", {std::int64_t{99}}));
    // The bar counts in thousandths: 0.999 is 999 here, while the text above says 99.
    EXPECT_EQ(find<QProgressBar>(sheet, "appUpdateProgress")->value(), 999);
    EXPECT_FALSE(install->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());

    // Installing.
    probe->open("downloadAppUpdate");
    ASSERT_TRUE(reaches(Kind::installing));
    EXPECT_EQ(statusShown(), std::tuple(true, false, false));
    EXPECT_EQ(find<TessraText>(sheet, "appUpdateBusyText")->fullText(), localized("appUpdate.installing"));
    EXPECT_FALSE(install->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());

    // Failed: the message in red, and install serves as the retry.
    probe->fail("installAppUpdate", std::make_exception_ptr(TessraError::operationFailed("<b>digest</b> mismatch")));
    // The failure was set while the install was still held, so the call meets it when let go. In
    // the other order the install could succeed first.
    probe->open("installAppUpdate");
    ASSERT_TRUE(reaches(Kind::failed));
    EXPECT_EQ(statusShown(), std::tuple(false, false, true));
    const auto* failure = find<TessraText>(sheet, "appUpdateFailureText");
    // The error's markup must appear letter for letter. Only a part of the text is searched for,
    // which leaves room for the sheet's own words around the message; the plain text format keeps
    // Qt from rendering the tags.
    EXPECT_NE(failure->fullText().indexOf(QStringLiteral("<b>digest</b> mismatch")), -1) << failure->fullText().toStdString();
    EXPECT_EQ(failure->textFormat(), Qt::PlainText);
    EXPECT_TRUE(install->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());

    // Without this the retry would meet the same failure. The second download awaited below shows
    // that the button starts the whole update again, not just the install step.
    probe->heal("installAppUpdate");
    click(*install);
    ASSERT_TRUE(handleEventsUntil([&] { return probe->count("downloadAppUpdate") == 2; }));
    EXPECT_TRUE(sheet.isVisible()); // the sheet stays open through the update
}

// The second start goes straight to the model, because a click on a disabled button would prove
// only that the button is disabled. The model itself has to turn the call down while an update
// runs.
TEST_F(AppUpdateSheetTest, ASecondPressWhileTheUpdateRunsStartsNothing)
{
    AppUpdateSheet& sheet = openSheet();
    probe->close("downloadAppUpdate");
    click(*sheet.installButton());
    model->installAppUpdate(); // what a second press would start, had the button not been disabled
    ASSERT_TRUE(probe->awaitHeld("downloadAppUpdate"));
    // The first download is at its gate by now; handling the pending events gives a second start
    // the chance to show itself before the count is taken.
    QApplication::processEvents();
    EXPECT_EQ(probe->count("downloadAppUpdate"), 1);
    // Ends the held update with an error, so the test finishes in a known phase with no call
    // waiting at a gate.
    probe->fail("installAppUpdate", std::make_exception_ptr(TessraError::operationFailed("stop here")));
    probe->open("downloadAppUpdate");
    ASSERT_TRUE(reaches(Kind::failed));
}

TEST_F(AppUpdateSheetTest, TheReleaseShowsItsVersionNotesAndFacts)
{
    AppUpdateSheet& sheet = openSheet(makeRelease("<i>Faster</i> start-up"));
    // Built from the localized format and not written out, so the wording can change without
    // touching the test. The version is wrapped by isolated(), the build number is passed bare.
    EXPECT_EQ(find<TessraText>(sheet, "appUpdateVersion")->fullText().toStdString(),
              L10n::format("appUpdate.versionLine", {L10n::isolated("2.3.0"), "230"}));
    const auto* notes = find<TessraText>(sheet, "appUpdateNotes");
    EXPECT_EQ(notes->fullText(), QStringLiteral("<i>Faster</i> start-up"));
    EXPECT_EQ(notes->textFormat(), Qt::PlainText);
    EXPECT_EQ(find<TessraText>(sheet, "appUpdateSize")->fullText().toStdString(),
              L10n::format("appUpdate.size", {ByteCountText::file(48'000'000).toStdString()}));
    EXPECT_EQ(find<TessraText>(sheet, "appUpdateMinimumSystem")->fullText().toStdString(),
              L10n::format("appUpdate.minMacOS", {L10n::isolated("14.0")}));
    // One short line of notes still gets the full 150, so the height does not follow the text and
    // the sheet can keep its fixed size.
    EXPECT_EQ(find(sheet, "appUpdateNotesScroll")->height(), 150);
    EXPECT_EQ(sheet.size(), AppUpdateSheet::kSize);
}

TEST_F(AppUpdateSheetTest, EmptyOrMissingNotesSayThereAreNone)
{
    // An empty string and no string at all are different values in the release, but must read the
    // same to the user.
    for (const std::optional<std::string>& notes : {std::optional<std::string>(""), std::optional<std::string>()}) {
        AppUpdateSheet& sheet = openSheet(makeRelease(notes));
        EXPECT_EQ(find<TessraText>(sheet, "appUpdateNotes")->fullText(), localized("appUpdate.noNotes"));
        // The sheet was given a bare pointer to the model, so it has to go first. The reset then
        // clears the way for the next openSheet().
        delete &sheet;
        model.reset();
    }
}

TEST_F(AppUpdateSheetTest, WithoutAReleaseOnlyTitleStatusAndButtonsShow)
{
    AppUpdateSheet& sheet = openSheet(std::nullopt);
    EXPECT_TRUE(find(sheet, "appUpdateTitle")->isVisible());
    EXPECT_FALSE(find(sheet, "appUpdateVersion")->isVisible());
    EXPECT_FALSE(find(sheet, "appUpdateRelease")->isVisible());
    EXPECT_FALSE(sheet.installButton()->isEnabled());
    // Cancel stays usable, so the sheet can be left even though there is nothing to install.
    EXPECT_TRUE(sheet.cancelButton()->isEnabled());
}

TEST_F(AppUpdateSheetTest, TheInstallButtonSaysWhatThisBuildWillDoAndLooksDisabledWhenItIs)
{
    // The label and the width it needs change with the language, so the sheet is made anew in
    // each; windows and model are dropped at the end of a pass for the next one.
    inEachLanguage([&](const std::string&) {
        AppUpdateSheet& sheet = openSheet();
        QPushButton* install = sheet.installButton();
        // Without a team to check updates against, the build never replaces itself.
        const char* expected = TessraBuildInfo::expectedTeamIdentifier() ? "appUpdate.install" : "appUpdate.save";
        EXPECT_EQ(install->text().toStdString(), L10n::string(expected));
        EXPECT_GE(install->width(), install->sizeHint().width()) << "the whole text is shown";
        ASSERT_TRUE(install->isEnabled());
        // The button's mean red: none in the accent, plenty in its faded form.
        const auto meanRed = [](const QImage& image) {
            long long sum = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    sum += image.pixelColor(x, y).red();
            // The width is widened before the multiplication, so the product cannot overflow an
            // int. The lost fraction does not matter against a required gap of 60.
            return sum / (static_cast<long long>(image.width()) * image.height());
        };
        const long long enabled = meanRed(install->grab().toImage());
        // Disabled directly and not through the model, so the two grabs differ in this state
        // alone. The screenshot below shows the disabled look too.
        install->setEnabled(false);
        const long long disabled = meanRed(install->grab().toImage());
        // Red runs from 0 to 255: with an enabled mean of 40, the disabled mean has to be at least
        // 101.
        EXPECT_GT(disabled - enabled, 60) << "a disabled button does not look pressable";
        saveScreenshot(sheet, "app-update-sheet-save");
        install->setEnabled(true);
        destroyWindows();
        model.reset();
    });
}

TEST_F(AppUpdateSheetTest, AReleaseThisSystemCannotTakeKeepsInstallDisabled)
{
    start();
    // openSheet() has no setting for this, so its steps are written out here, with the
    // compatibility set before the check.
    pageServices->setCompatible(false);
    pageServices->offerRelease(makeRelease());
    checkForAppUpdate();
    QWidget& window = show(new QWidget, {900, 640});
    // Lives on the stack and is gone at the end of the test, before the window, which as its
    // parent would otherwise delete it.
    AppUpdateSheet sheet(model.get(), &window);
    EXPECT_FALSE(sheet.installButton()->isEnabled());
    // The sheet is not opened here, so isVisible() would be false for everything in it.
    // isVisibleTo() tells whether the widget would show once the sheet does.
    EXPECT_TRUE(find(sheet, "appUpdateMinimumSystem")->isVisibleTo(&sheet));
}

TEST_F(AppUpdateSheetTest, CancelIsTheDefaultAndEscapeButtonButNotWhileTheUpdateRuns)
{
    struct Case {
        const char* what;
        Qt::Key key;
    };
    // The keys take different ways through QDialog: Escape rejects, Return presses the default
    // button. Both are tried while a check runs and again when idle.
    for (const Case& test : {Case{"escape", Qt::Key_Escape}, Case{"return", Qt::Key_Return}}) {
        SCOPED_TRACE(test.what);
        AppUpdateSheet& sheet = openSheet();
        EXPECT_TRUE(sheet.cancelButton()->isDefault());
        // autoDefault counts as well: push buttons in a dialog have it on unless told otherwise,
        // and a focused one would take Return and start the update.
        EXPECT_FALSE(sheet.installButton()->isDefault() || sheet.installButton()->autoDefault());

        probe->close("checkForAppUpdate");
        model->checkForAppUpdate(false);
        ASSERT_TRUE(reaches(Kind::checking));
        // One spy covers both presses: it must still be empty after the first, made while
        // checking, and hold exactly one entry after the second.
        QSignalSpy finished(&sheet, &QDialog::finished);
        QTest::keyClick(&sheet, test.key);
        EXPECT_TRUE(finished.isEmpty()) << "closed while checking";
        probe->open("checkForAppUpdate");
        ASSERT_TRUE(reaches(Kind::idle));

        QTest::keyClick(&sheet, test.key);
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);
        EXPECT_EQ(probe->count("downloadAppUpdate"), 0);
        // Closing leaves the release and the phase as they were.
        EXPECT_TRUE(model->appUpdate().has_value());
        delete &sheet;
        model.reset();
    }
}

TEST_F(AppUpdateSheetTest, ScreenshotsInBothLanguages)
{
    // The program gives itself its icon at start; the header shows it.
    QGuiApplication::setWindowIcon(ApplicationIcon::icon());
    inEachLanguage([this](const std::string&) {
        AppUpdateSheet& sheet = openSheet(makeRelease(
            "What is new in 2.3.0:\n• The home page shows the tools you installed.\n• Plug-in updates can be installed "
            "all at once.\n• Faster start-up with many plug-ins."));
        probe->close("downloadAppUpdate");
        click(*sheet.installButton());
        ASSERT_TRUE(handleEventsUntil([&] { return model->appUpdatePhase() == AppUpdatePhase::downloading(0.999); }));
        const QString path = saveScreenshot(sheet, "update-sheet");
        // Reading the file back proves that the picture was written and can be decoded.
        EXPECT_FALSE(QImage(path).isNull());
        // Brings the held update to an end before the sheet and the model are destroyed, with the
        // failure set before the gate opens so that no install goes through.
        probe->fail("installAppUpdate", std::make_exception_ptr(TessraError::operationFailed("stop here")));
        probe->open("downloadAppUpdate");
        ASSERT_TRUE(reaches(Kind::failed));
        delete &sheet;
        model.reset();
    });
}

} // namespace
} // namespace tessra::test
