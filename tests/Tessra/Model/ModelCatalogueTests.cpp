// The catalogue refresh and deep links: one refresh at a time, links that wait for the
// start-up refresh, slugs, and plug-ins no repository offers.
#include "tests/Tessra/Model/ModelFixture.h"

#include "tests/TessraCore/Services/RepositoryFixture.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {
namespace fs = std::filesystem;

using Style = TessraToast::Style;

/// A local repository folder whose catalogue gives Notes the slug "notes".
class CatalogueTest : public ModelTest {
protected:
    // Publishes both packages and writes the catalogue before a model exists. Notes alone gets a
    // slug and an icon; Tasks goes without either, so the icon test can check that a plug-in
    // lacking an icon never appears in the icon map.
    CatalogueTest()
    {
        CatalogPlugin notes = catalogEntry({publish(links.path(), notesManifest("1.0.0"))});
        notes.slug = "notes";
        notes.icon = "icons/notes.png";
        writeFile(links / "icons/notes.png", "first icon");
        writeCatalog(links.path(), {notes, catalogEntry({publish(links.path(), tasksManifest("1.0.0"))})});
    }

    // Seeds the repository list with this folder in place of the fixture's `local` repository, so
    // the links and the icon counts depend on the two catalogue entries written above.
    TessraAppModel& startWithLinks()
    {
        return start({RepositoryConfig{.id = "links", .name = "Links", .kind = RepositoryKind::local,
                                       .location = links.path().string(), .trust = RepositoryTrust::developer,
                                       .enabled = true}});
    }

    TemporaryDirectory links;
};

// Holds the catalogue call of a running refresh and opens a link by slug meanwhile. The market
// page must appear at once, while the install request and the completion have to wait for the
// data.
TEST_F(CatalogueTest, ADeepLinkDuringTheStartupRefreshWaitsForIt)
{
    TessraAppModel& model = startWithLinks();
    // The gate has to be closed before the refresh begins; otherwise the call could slip through
    // and the link would find a filled market.
    probe->close("allPlugins");
    model.refresh(false); // the main window's start-up task
    ASSERT_TRUE(probe->awaitHeld("allPlugins"));

    bool opened = false;
    model.openPlugin("notes", [&opened] { opened = true; });
    // Gives queued continuations a chance to run, so that a link that finished too early would be
    // caught by the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.selection().page, TessraAppModel::Selection::Page::market);
    EXPECT_FALSE(model.installRequest());
    EXPECT_FALSE(opened);

    probe->open("allPlugins");
    ASSERT_TRUE(becomes([&] { return opened; }));
    // The request carries the plug-in's ID even though the link used the slug: "notes" becomes
    // "cn.example.notes".
    EXPECT_EQ(model.installRequest(), TessraAppModel::InstallRequest{std::string(kNotesID)});
    EXPECT_EQ(probe->count("allPlugins"), 1) << "no second fetch";
    EXPECT_TRUE(toastsShown().empty());
}

// Runs all links against one model. The first finds an empty market and causes the single
// catalogue fetch; the other three search what that fetch left, which is why the count at the end
// is still 1.
TEST_F(CatalogueTest, DeepLinksOpenTheInstallSheetByCatalogueIDOrReportTheValue)
{
    struct Case {
        std::string value;
        std::optional<std::string> request;
    };
    const std::vector<Case> cases{
        {"notes", std::string(kNotesID)},
        {std::string(kTasksID), std::string(kTasksID)},
        {"cn.example.missing", std::nullopt},
        {"Notes", std::nullopt}, // ids and slugs compare exactly
    };
    TessraAppModel& model = startWithLinks();
    for (const Case& link : cases) {
        // Clears what the previous link left. Without this the request for Tasks would still be
        // set when "cn.example.missing" is checked, and that case would fail for the wrong reason.
        model.setInstallRequest(std::nullopt);
        model.setSelection({});
        ASSERT_TRUE(finishes([&](auto done) { model.openPlugin(link.value, std::move(done)); })) << link.value;
        EXPECT_EQ(model.selection().page, TessraAppModel::Selection::Page::market) << link.value;
        if (link.request) {
            EXPECT_EQ(model.installRequest(), TessraAppModel::InstallRequest{*link.request}) << link.value;
            continue;
        }
        EXPECT_FALSE(model.installRequest()) << link.value;
        // The error quotes the link's value exactly as given, so "Notes" is reported with its
        // capital N.
        EXPECT_EQ(toastsShown().back(), (ShownToast{Style::error, "没有仓库提供插件“" + link.value + "”"})) << link.value;
    }
    EXPECT_EQ(probe->count("allPlugins"), 1) << "a filled market is searched as it stands";
}

// Two forced refreshes overlap while the catalogue call of the first is held. The second must
// neither queue up nor fetch, so both service calls are counted once when everything has ended.
TEST_F(CatalogueTest, ASecondRefreshWhileOneRunsReturnsAtOnce)
{
    TessraAppModel& model = startWithLinks();
    probe->close("allPlugins");
    bool first = false;
    model.refresh(true, [&first] { first = true; });
    ASSERT_TRUE(probe->awaitHeld("allPlugins"));

    bool second = false;
    model.refresh(true, [&second] { second = true; });
    // Checked without handling events in between: the completion of the refused refresh has to be
    // called before `refresh` returns.
    EXPECT_TRUE(second);
    EXPECT_TRUE(model.isRefreshing()) << "only the first refresh clears it";

    probe->open("allPlugins");
    ASSERT_TRUE(becomes([&] { return first; }));
    EXPECT_FALSE(model.isRefreshing());
    EXPECT_EQ(probe->count("refreshAll"), 1);
    EXPECT_EQ(probe->count("allPlugins"), 1);
    EXPECT_EQ(model.market().size(), 2U);
}

// The steps build on each other, since one model keeps its icons from step to step; reordering
// them changes the expected counts and bytes.
TEST_F(CatalogueTest, IconsAreFetchedOnceUnlessForcedAndKeptWhenGone)
{
    TessraAppModel& model = startWithLinks();
    const fs::path icon = links / "icons/notes.png";
    struct Step {
        std::string name;
        bool force;
        std::optional<std::string> file; // the icon file's bytes now; none: removed
        int fetches;                     // icon requests of the refresh
        std::string shown;
    };
    // The counts follow from two catalogue entries. The first refresh asks for both icons, 2. The
    // plain one skips Notes, whose bytes are stored, and asks again for Tasks, which still has
    // none, 1. A forced refresh asks for both whatever is stored, 2, and an icon file that has
    // been removed does not wipe the stored bytes.
    const std::vector<Step> steps{
        {"first refresh", false, "first icon", 2, "first icon"},
        {"plain refresh asks only for missing icons", false, "second icon", 1, "first icon"},
        {"forced refresh asks again", true, "second icon", 2, "second icon"},
        {"an icon that is gone keeps the old bytes", true, std::nullopt, 2, "second icon"},
    };
    for (const Step& step : steps) {
        if (step.file)
            writeFile(icon, *step.file);
        else
            fs::remove(icon);
        // The probe counts over the model's whole life, so each step compares the difference.
        const int before = probe->count("iconData");
        ASSERT_TRUE(finishes([&](auto done) { model.refresh(step.force, std::move(done)); })) << step.name;
        EXPECT_EQ(probe->count("iconData") - before, step.fetches) << step.name;
        ASSERT_TRUE(model.icons().contains(std::string(kNotesID))) << step.name;
        EXPECT_EQ(model.icons().at(std::string(kNotesID)), step.shown) << step.name;
        EXPECT_FALSE(model.icons().contains(std::string(kTasksID))) << step.name;
    }
}

/// A local repository folder of four plug-ins with icons, listed out of name order.
class IconOrderTest : public ModelTest {
protected:
    // The catalogue lists Delta, Bravo, Alpha, Charlie. As this differs from name order, a model
    // that asked in catalogue order would fail the order test.
    IconOrderTest()
    {
        std::vector<CatalogPlugin> plugins;
        for (const char* name : {"Delta", "Bravo", "Alpha", "Charlie"}) {
            const std::string id = idOf(name);
            CatalogPlugin plugin = catalogEntry({publish(folder.path(), uiSchemaManifest(id, name, "1.0.0"))});
            plugin.icon = "icons/" + id + ".png";
            writeIcon(name, std::string("first ") + name);
            plugins.push_back(std::move(plugin));
        }
        writeCatalog(folder.path(), plugins);
    }

    static std::string idOf(const std::string& name) { return "cn.example." + name; }
    // Writes to the same relative path that the catalogue entry names as its icon, so calling it
    // again replaces the bytes the next forced refresh reads.
    void writeIcon(const std::string& name, const std::string& bytes)
    {
        writeFile(folder / ("icons/" + idOf(name) + ".png"), bytes);
    }

    TessraAppModel& startWithIcons()
    {
        TessraAppModel& model = start({RepositoryConfig{.id = "icons", .name = "Icons", .kind = RepositoryKind::local,
                                                        .location = folder.path().string(),
                                                        .trust = RepositoryTrust::developer, .enabled = true}});
        // Counts icon changes signalled while a refresh is still running, which tells icons shown
        // one by one from icons stored together at the end. The model is the context object, so
        // the connection ends with it.
        QObject::connect(&model, &TessraAppModel::iconsChanged, &model,
                         [this, &model] { iconsChangedWhileRefreshing += model.isRefreshing() ? 1 : 0; });
        return model;
    }

    [[nodiscard]] std::string iconOf(const std::string& name) const
    {
        const auto found = appModel->icons().find(idOf(name));
        return found == appModel->icons().end() ? "<none>" : found->second;
    }

    TemporaryDirectory folder;
    int iconsChangedWhileRefreshing = 0;
};

// Stops the third of four icon requests and looks at the state in between: two icons shown,
// Charlie pending, Delta not yet asked for.
TEST_F(IconOrderTest, IconsAreAskedForInListOrderOneAtATimeAndShownAsTheyArrive)
{
    TessraAppModel& model = startWithIcons();
    const std::vector<std::string> listOrder{idOf("Alpha"), idOf("Bravo"), idOf("Charlie"), idOf("Delta")};
    // The gate's key is the call's name and its subject, so only Charlie's request is held and
    // those for Alpha and Bravo pass.
    probe->close("iconData/" + idOf("Charlie"));
    bool done = false;
    model.refresh(true, [&done] { done = true; });
    // Each step of the refresh continues on the main thread.
    ASSERT_TRUE(becomes([&] { return probe->subjects("iconData").size() == 3; }));
    // A request is recorded before it is held, so the three subjects above include Charlie's
    // unanswered one.
    ASSERT_TRUE(probe->awaitHeld("iconData/" + idOf("Charlie")));

    // The icons before the one held are shown while the refresh still runs.
    ASSERT_TRUE(becomes([&] { return model.icons().contains(idOf("Bravo")) && iconsChangedWhileRefreshing > 0; }));
    EXPECT_EQ(iconOf("Alpha"), "first Alpha");
    EXPECT_EQ(iconOf("Bravo"), "first Bravo");
    EXPECT_FALSE(model.icons().contains(idOf("Delta")));
    EXPECT_EQ(probe->subjects("iconData"), (std::vector<std::string>{idOf("Alpha"), idOf("Bravo"), idOf("Charlie")}))
        << "no request before the one held has answered";
    EXPECT_TRUE(model.isRefreshing());

    // A second refresh while the icons come returns at once and asks for nothing.
    bool second = false;
    model.refresh(true, [&second] { second = true; });
    EXPECT_TRUE(second);
    EXPECT_TRUE(model.isRefreshing());

    // Once Charlie's request is answered, Delta's can follow; only then may the refresh report its
    // end.
    probe->open("iconData/" + idOf("Charlie"));
    ASSERT_TRUE(becomes([&] { return done; }));
    EXPECT_FALSE(model.isRefreshing());
    EXPECT_EQ(probe->subjects("iconData"), listOrder);
    EXPECT_EQ(iconOf("Delta"), "first Delta") << "every icon is stored before the refresh ends";
    EXPECT_EQ(probe->count("allPlugins"), 1);
    EXPECT_TRUE(toastsShown().empty());
}

// The first refresh stores the "first" bytes of every icon; then the files change and Bravo's
// request is made to throw. Stored bytes therefore show how far the second refresh got: "second"
// for Alpha, "first" from Bravo on.
TEST_F(IconOrderTest, ARequestThatThrowsEndsTheIconsButKeepsWhatCameBefore)
{
    TessraAppModel& model = startWithIcons();
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"})
        writeIcon(name, std::string("second ") + name);
    probe->fail("iconData/" + idOf("Bravo"), std::make_exception_ptr(std::runtime_error("读取图标失败")));

    const std::size_t asked = probe->subjects("iconData").size();
    // The completion must be called although a request throws; otherwise this wait would fail.
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));
    EXPECT_FALSE(model.isRefreshing());
    EXPECT_EQ(toastsShown().back(), (ShownToast{TessraToast::Style::error, "读取图标失败"}));
    EXPECT_EQ(iconOf("Alpha"), "second Alpha");
    EXPECT_EQ(iconOf("Bravo"), "first Bravo");
    EXPECT_EQ(iconOf("Charlie"), "first Charlie") << "nothing is asked after the failure";
    // The failed request counts as well: Alpha and Bravo make 2, and Charlie and Delta add
    // nothing.
    EXPECT_EQ(probe->subjects("iconData").size() - asked, 2U);

    // With the fault removed, a forced refresh gets past Bravo to the last icon, so the failure
    // leaves no lasting block.
    probe->heal("iconData/" + idOf("Bravo"));
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));
    EXPECT_EQ(iconOf("Delta"), "second Delta");
}

} // namespace
} // namespace tessra::test
