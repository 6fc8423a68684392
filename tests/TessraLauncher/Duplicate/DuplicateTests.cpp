/*
 * Checks the launcher's duplicate sheet from opening to creation: how a compatibility report
 * selects the engines, how name and icon are edited, and when an instance is made. The fixture's
 * analysis stores each completion in a list instead of running it, so a test decides when, and in
 * which order, a request is answered. A typical test shows the launcher, opens the sheet for an
 * item, which adds one request, and answers that request by its index. Showing the launcher has to
 * come first, because that installs the storing analysis. Creation goes through the fixture's real
 * service, whose instances serve as the final evidence.
 */
#include "tests/TessraLauncher/Removal/LauncherViewFixture.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegment.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraSettingsHint.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraLauncher/Duplicate/LauncherDuplicate.h"
#include "TessraLauncher/Duplicate/LauncherDuplicateSheet.h"
#include "TessraLauncher/Model/LauncherItemOperations.h"

#include "tests/Tessra/PageTestSupport/IconBytes.h"

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

using Engines = std::vector<MultiAppEngine>;

// Builds a report from the two fields these tests depend on; whatever else a report holds keeps
// its default.
MultiAppCompatibilityReport report(MultiAppEngine recommended, Engines supported)
{
    MultiAppCompatibilityReport result;
    result.recommendedEngine = recommended;
    result.supportedEngines = std::move(supported);
    return result;
}

/// Probe and Notes in ~/Applications; once the launcher shows, the analysis goes to the
/// test, which answers each request when it likes.
class LauncherDuplicateTest : public LauncherViewTest {
protected:
    // The model is filled directly from two written bundles, so both items exist before a test
    // shows the launcher.
    LauncherDuplicateTest()
    {
        probe = bundle("Probe", uniqueBundleIdentifier("cn.tessra.test.probe"));
        notes = bundle("Notes", uniqueBundleIdentifier("cn.tessra.test.notes"));
        model().apply({{probe, notes}, {}, {}});
    }
    // Hides the base version in order to add the storing analysis. It is installed once for each
    // LauncherDuplicate object: a second call on the same object leaves an analysis set by the
    // test in place, while a restarted launcher with a new object gets the storing one again.
    void showLauncher()
    {
        LauncherViewTest::showLauncher();
        if (m_answersHeldBy != &duplicate()) {
            m_answersHeldBy = &duplicate();
            duplicate().setAnalysis([this](const LauncherItem& item, LauncherDuplicate::Completion completion) {
                // Only the item's id and the completion are kept. Nothing is called here, so the
                // sheet stays in its analysing state until answer() runs the completion.
                requests.emplace_back(item.id, std::move(completion));
            });
        }
    }

    LauncherDuplicate& duplicate() { return view().duplicate(); }
    // The name has to belong to an item in the model, since the search result is dereferenced
    // directly. The item comes back as a copy and so outlives later changes to the list.
    LauncherItem itemNamed(const std::string& name)
    {
        return *std::ranges::find(model().items(), name, &LauncherItem::name);
    }
    // For use between open() and close(); the expectation records a failure if there is no sheet.
    LauncherDuplicateSheet& sheet()
    {
        EXPECT_NE(duplicate().sheet(), nullptr);
        return *duplicate().sheet();
    }
    // Searches the current sheet by widget type and object name together, so renaming a widget or
    // changing its class makes the lookup fail.
    template <class Widget>
    Widget& part(const char* name)
    {
        auto* found = sheet().findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Returns once the sheet is visible. A failed ASSERT here leaves only this helper, not the
    // test that called it.
    void open(const std::string& name)
    {
        duplicate().begin(itemNamed(name));
        ASSERT_TRUE(handleEventsUntil([&] { return duplicate().sheet() && duplicate().sheet()->isVisible(); }));
    }
    // Indexes count openings from 0, in the order the analysis was asked for. The completion stays
    // in the list after it has run, so a test can answer the same request twice. Events are
    // processed afterwards, so that the widgets reflect the result when the caller looks at them.
    void answer(std::size_t request, std::optional<MultiAppCompatibilityReport> result)
    {
        ASSERT_LT(request, requests.size());
        requests[request].second(std::move(result));
        QApplication::processEvents();
    }
    // Writes the creation capabilities for the multi-app plugin through a separate
    // PermissionManager over the test's own data root. Tests that expect a refusal leave this call
    // out.
    void grant()
    {
        PermissionManager(PluginPaths(folders.dataRoot))
            .grant(LauncherItemOperations::creationCapabilities(), std::string(MultiAppPlugin::pluginID));
    }
    std::vector<std::string> segmentTitles()
    {
        std::vector<std::string> titles;
        for (const auto* segment : part<TessraGlassSegmentedControl>("launcher.duplicate.engine").segments())
            titles.push_back(segment->text().toStdString());
        return titles;
    }

    DiscoveredApplication probe;
    DiscoveredApplication notes;
    // Grows by one entry per analysis and is never cleared, so the newest request is at size() -
    // 1.
    std::vector<std::pair<std::string, LauncherDuplicate::Completion>> requests;

private:
    // Used only for comparing addresses in showLauncher(), never dereferenced.
    const LauncherDuplicate* m_answersHeldBy = nullptr;
};

// Runs the same cycle of opening, answering and closing for each report, comparing the static
// mapping with what the sheet then shows.
TEST_F(LauncherDuplicateTest, TheEnginesOfferedAndChosenFollowTheReport)
{
    showLauncher();
    using E = MultiAppEngine;
    struct Case {
        const char* name;
        std::optional<MultiAppCompatibilityReport> report;
        Engines options;
        std::optional<E> recommended;
        E chosen;
    };
    // Profile and native are both offered as isolated, virtualized is left out, and repeats keep
    // their first place. So {clone, profile, isolated, clone} becomes clone, isolated, isolated,
    // clone and ends as {clone, isolated}. When nothing is left, or there is no report, both
    // isolated and clone are offered. A recommendation outside the options is still reported, but
    // the engine chosen is then the first option: virtualized with {clone} chooses clone.
    const Case cases[] = {
        {"no report", std::nullopt, {E::isolated, E::clone}, std::nullopt, E::isolated},
        {"profile, native, clone", report(E::clone, {E::profile, E::native, E::clone}), {E::isolated, E::clone}, E::clone,
         E::clone},
        {"only virtualized", report(E::virtualized, {E::virtualized}), {E::isolated, E::clone}, E::virtualized, E::isolated},
        {"native recommended", report(E::native, {E::native, E::clone}), {E::isolated, E::clone}, E::isolated, E::isolated},
        {"recommendation not offered", report(E::virtualized, {E::clone, E::virtualized}), {E::clone}, E::virtualized,
         E::clone},
        {"repeats", report(E::isolated, {E::clone, E::profile, E::isolated, E::clone}), {E::clone, E::isolated}, E::isolated,
         E::isolated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LauncherDuplicate::engineOptions(c.report), c.options);
        EXPECT_EQ(LauncherDuplicate::recommendedEngine(c.report), c.recommended);
        open("Probe");
        EXPECT_TRUE(duplicate().isAnalyzing());
        // Each opening starts from isolated, even after the previous case ended on clone.
        EXPECT_EQ(duplicate().engine(), E::isolated);
        EXPECT_FALSE(part<TessraGlassSegmentedControl>("launcher.duplicate.engine").isEnabled()) << "while analysing";
        EXPECT_EQ(part<TessraSettingsHint>("launcher.duplicate.caption").label()->text().toStdString(),
                  launcherString("duplicate.engine.analyzing"));
        // The list keeps the requests of earlier cases, so the last index is the one this opening
        // added.
        answer(requests.size() - 1, c.report);
        EXPECT_FALSE(duplicate().isAnalyzing());
        EXPECT_EQ(duplicate().engine(), c.chosen);
        EXPECT_TRUE(part<TessraGlassSegmentedControl>("launcher.duplicate.engine").isEnabled());
        EXPECT_EQ(segmentTitles().size(), c.options.size());
        duplicate().close();
    }

    // The recommended segment and caption say so.
    open("Probe");
    // Native is recommended, yet the mark lands on the isolated segment, because segment and
    // caption use the mapped engine.
    answer(requests.size() - 1, report(E::native, {E::native, E::clone}));
    const std::string isolated(localizedName(E::isolated));
    EXPECT_EQ(segmentTitles(), (std::vector<std::string>{launcherFormat("duplicate.recommended", isolated),
                                                        std::string(localizedName(E::clone))}));
    EXPECT_EQ(part<TessraSettingsHint>("launcher.duplicate.caption").label()->text().toStdString(),
              launcherFormat("duplicate.engine.recommended", launcherString("duplicate.engine.isolated")));
    // Choosing an engine other than the recommended one swaps the caption for that engine's plain
    // description.
    duplicate().setEngine(E::clone);
    EXPECT_EQ(part<TessraSettingsHint>("launcher.duplicate.caption").label()->text().toStdString(),
              launcherString("duplicate.engine.clone"));
}

// A completion belongs to the opening that asked for it. Request 0 is Probe's and request 1 is
// Notes'; answering them out of turn must not touch the sheet shown now.
TEST_F(LauncherDuplicateTest, AResultForASheetClosedOrOpenedForAnotherItemIsDropped)
{
    showLauncher();
    open("Probe");
    EXPECT_EQ(duplicate().name().toStdString(), LauncherItemOperations::suggestedInstanceName(model(), itemNamed("Probe")));
    duplicate().close();
    EXPECT_FALSE(duplicate().target().has_value());
    open("Notes");
    // Answers Probe's request while Notes is on show. Were it accepted, the engine would jump to
    // clone and the analysis would end too early.
    answer(0, report(MultiAppEngine::clone, {MultiAppEngine::clone}));
    EXPECT_TRUE(duplicate().isAnalyzing()) << "Probe's late result changes nothing";
    EXPECT_EQ(duplicate().engine(), MultiAppEngine::isolated);
    EXPECT_FALSE(duplicate().report().has_value());
    answer(1, report(MultiAppEngine::clone, {MultiAppEngine::isolated, MultiAppEngine::clone}));
    EXPECT_FALSE(duplicate().isAnalyzing());
    EXPECT_EQ(duplicate().engine(), MultiAppEngine::clone);

    duplicate().close();
    // Runs the completion of request 1 a second time, now that its sheet is closed.
    answer(1, std::nullopt);
    EXPECT_FALSE(duplicate().target().has_value());
    EXPECT_FALSE(duplicate().isAnalyzing()) << "a closed sheet stays as it was";
}

TEST_F(LauncherDuplicateTest, ReturnCreatesOnlyWhileCreateIsEnabledAndEscCancels)
{
    showLauncher();
    open("Probe");
    auto& field = part<TessraGlassTextField>("launcher.duplicate.name");
    auto& create = part<TessraGlassButton>("launcher.duplicate.create");
    EXPECT_FALSE(create.isEnabled()) << "while analysing";
    // The target is cleared when the sheet closes, so a target still present shows that Return did
    // nothing.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(duplicate().target().has_value());
    answer(0, std::nullopt);
    field.setText(QStringLiteral(" \t "));
    EXPECT_FALSE(create.isEnabled()) << "spaces and tabs make no name";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(duplicate().target().has_value());
    field.setText(QStringLiteral("\n"));
    EXPECT_TRUE(create.isEnabled()) << "a line break is no blank";

    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_TRUE(handleEventsUntil([&] { return !duplicate().target(); }));
    EXPECT_FALSE(model().isCreatingInstance()) << "Esc creates nothing";

    open("Probe");
    // This is the second opening in the test, hence request 1.
    answer(1, std::nullopt);
    QTest::keyClick(&part<TessraGlassTextField>("launcher.duplicate.name"), Qt::Key_Return);
    EXPECT_FALSE(duplicate().target().has_value()) << "the sheet closes at once";
    EXPECT_TRUE(model().isCreatingInstance());
    // Without the multi-app grants the creation is refused, with its text as a toast.
    ASSERT_TRUE(handleEventsUntil([&] { return !model().isCreatingInstance(); }, 20000));
    ASSERT_TRUE(handleEventsUntil([&] { return view().toasts().toast().has_value(); }));
    EXPECT_EQ(view().toasts().toast()->style, TessraToast::Style::error);
    EXPECT_EQ(view().toasts().toast()->text.toStdString(),
              TessraError::permissionDenied(LauncherItemOperations::creationCapabilities()).description());
    EXPECT_TRUE(service->instances().empty());
}

// Takes the icon through four states: chosen, kept after a cancelled choice, unreadable, and reset
// to the default.
TEST_F(LauncherDuplicateTest, TheChooserGivesTheIconAndRestoreDefaultShowsWhileOneIsChosen)
{
    const fs::path picture = folders.folder / "icon.png";
    writeFile(picture, pngBytes(64));
    std::optional<fs::path> chosen = picture;
    showLauncher();
    // The chooser captures the variable by reference, so assigning to it later changes what the
    // next click returns. An empty optional stands for a cancelled choice.
    duplicate().setIconChooser([&](QWidget*) { return chosen; });
    open("Probe");
    auto& restore = part<TessraGlassButton>("launcher.duplicate.restoreDefault");
    EXPECT_FALSE(restore.isVisible());
    click(&part<TessraGlassButton>("launcher.duplicate.chooseIcon"));
    EXPECT_EQ(duplicate().iconURL(), picture);
    EXPECT_TRUE(restore.isVisible());
    EXPECT_TRUE(handleEventsUntil([&] { return sheet().showsChosenIcon(); }));

    chosen.reset();
    click(&part<TessraGlassButton>("launcher.duplicate.chooseIcon"));
    EXPECT_EQ(duplicate().iconURL(), picture) << "a cancelled choice keeps the icon";

    const fs::path broken = folders.folder / "broken.png";
    writeFile(broken, "no picture");
    chosen = broken;
    click(&part<TessraGlassButton>("launcher.duplicate.chooseIcon"));
    EXPECT_EQ(duplicate().iconURL(), broken) << "an unreadable file is still handed on";
    // The picture arrives some time after the click, as the wait for the first icon shows, so the
    // check comes after a pause.
    QTest::qWait(200);
    EXPECT_FALSE(sheet().showsChosenIcon()) << "the application's icon shows";

    click(&restore);
    EXPECT_FALSE(duplicate().iconURL().has_value());
    EXPECT_FALSE(restore.isVisible());
}

// Runs the whole path with the real analysis and granted capabilities, then looks for the badge in
// the painted strip.
TEST_F(LauncherDuplicateTest, AnInstanceMadeFromTheSheetAppearsWithItsBadge)
{
    grant();
    showLauncher();
    // Has to follow showLauncher(), which would otherwise put the storing analysis over this one.
    duplicate().setAnalysis([model = &model()](const LauncherItem& item, LauncherDuplicate::Completion completion) {
        LauncherItemOperations::loadCompatibilityReport(*model, item, std::move(completion));
    });
    open("Probe");
    ASSERT_TRUE(handleEventsUntil([&] { return !duplicate().isAnalyzing(); }, 20000));
    // Read before the click, because creating closes the sheet.
    const std::string name = duplicate().name().toStdString();
    click(&part<TessraGlassButton>("launcher.duplicate.create"));
    // Gives the position within the filtered items, which is also the tile index tileRect()
    // expects.
    const auto instanceIndex = [&]() -> std::optional<std::size_t> {
        const auto shown = model().filteredItems();
        for (std::size_t index = 0; index < shown.size(); ++index)
            if (shown[index].kind == LauncherItem::Kind::instance && shown[index].name == name)
                return index;
        return std::nullopt;
    };
    ASSERT_TRUE(handleEventsUntil([&] { return !model().isLoading() && instanceIndex(); }, 20000));
    EXPECT_FALSE(view().toasts().toast().has_value());
    EXPECT_EQ(service->instances().size(), 1U);

    // The badge: an accent disc at the tile's lower right.
    QTest::qWait(100);
    const QRectF tile = strip().tileRect(static_cast<int>(*instanceIndex()));
    const QImage image = strip().grab().toImage();
    const QColor accent = TessraColors::accent();
    const double diameter = 17;
    // The disc reaches 2 points past the tile's right edge and sits 0.3 icon sizes above its
    // bottom. With right 100, bottom 200 and an icon size of 80 the centre is at x = 100 + 2 - 8.5
    // = 93.5 and y = 200 - 24 - 8.5 = 167.5.
    const QPointF centre(tile.right() + 2 - diameter / 2, tile.bottom() - 0.3 * model().iconSize() - diameter / 2);
    bool found = false;
    // One matching pixel within 7 points of the centre in each direction is enough; the flag ends
    // both loops.
    for (int dx = -7; dx <= 7 && !found; ++dx)
        for (int dy = -7; dy <= 7 && !found; ++dy) {
            // The grabbed image is in device pixels, so the point is scaled by the device pixel
            // ratio before it is read.
            const QColor pixel = image.pixelColor((centre + QPointF(dx, dy)).toPoint() * image.devicePixelRatio());
            found = std::abs(pixel.red() - accent.red()) < 12 && std::abs(pixel.green() - accent.green()) < 12 &&
                    std::abs(pixel.blue() - accent.blue()) < 12;
        }
    EXPECT_TRUE(found) << "no badge on the instance's tile";
}

// The grants are given here so that a missing permission cannot be what prevents the instance.
TEST_F(LauncherDuplicateTest, CreationStopsSilentlyWhileAnotherRuns)
{
    showLauncher();
    grant();
    open("Probe");
    answer(0, std::nullopt);
    // Set by hand in place of a creation that is really running.
    model().setCreatingInstance(true);
    duplicate().create();
    EXPECT_FALSE(duplicate().target().has_value());
    // Gives a wrongly started creation time to leave an instance or a toast.
    QTest::qWait(200);
    EXPECT_TRUE(service->instances().empty()) << "one creation at a time";
    EXPECT_FALSE(view().toasts().toast().has_value());
}

// Saves a picture of the answered sheet per language. The launcher is restarted for each one, so
// the items are applied and the storing analysis installed again, while the request list runs on
// across languages.
TEST_F(LauncherDuplicateTest, TheSheetInEachLanguage)
{
    inEachLanguage([this](const std::string&) {
        restartLauncher();
        model().apply({{probe, notes}, {}, {}});
        showLauncher();
        open("Probe");
        answer(requests.size() - 1, report(MultiAppEngine::clone, {MultiAppEngine::isolated, MultiAppEngine::clone}));
        QTest::qWait(300);
        saveComposite(sheet(), "launcher-duplicate");
        duplicate().close();
    });
}

} // namespace
} // namespace tessra::test
