/*
 * Opens the install and permission sheets over a model with seeded plug-ins and checks their
 * texts, buttons and effect on the model. A sheet is built from a request; showInstallSheet also
 * stores that request in the model, and closing the sheet clears it there if it is still the same
 * one. Widgets are found by object name, so renaming one in a sheet breaks the lookups here. Work
 * that the model finishes later is awaited through the event loop before its result is checked.
 * The last test only takes screenshots of the page and both sheets.
 */
#include "Tessra/Pages/Market/InstallSheet.h"
#include "Tessra/Pages/Market/MarketEntryGrid.h"
#include "Tessra/Pages/Market/MarketPage.h"
#include "Tessra/Pages/Market/PermissionSheet.h"
#include "Tessra/Pages/Market/RiskBadge.h"

#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Package/Capability.h"

#include "tests/Tessra/MarketPage/MarketFixture.h"

#include <QAbstractButton>

#include <set>

namespace tessra::test {
namespace {

// Looks the text up under its key, so an expectation built with it follows the current language
// instead of fixing one.
QString host(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

// A missing label yields a marker such as "<no sheetTitle>", so the failed comparison names the
// widget instead of dereferencing null. The full text is read because the shown text may be
// elided.
QString textOf(QWidget& root, const char* name)
{
    const auto* label = root.findChild<TessraText*>(QString::fromLatin1(name));
    return label ? label->fullText() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

/// The names of the sheet's visible buttons, from left to right.
std::vector<QString> buttonRow(QWidget& sheet)
{
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>()) {
        // isVisible() is also false while a parent is hidden, so the sheet must be showing before
        // this is called; otherwise the row comes back empty.
        if (button->isVisible())
            buttons.push_back(button);
    }
    // findChildren follows the object tree, not the layout, hence the sort. Global positions make
    // buttons with different parents comparable; only x counts, so the buttons are taken to stand
    // in one row.
    std::ranges::sort(buttons, {}, [](QAbstractButton* button) { return button->mapToGlobal(QPoint()).x(); });
    std::vector<QString> names;
    for (QAbstractButton* button : buttons)
        names.push_back(button->objectName());
    return names;
}

// Each version carries its own manifest with an id and name, so pass the same `id` and `name` here
// as to versionOf.
CatalogPluginSource entryWith(const std::string& id, const std::string& name, std::vector<CatalogVersion> versions)
{
    CatalogPluginSource entry = fakeCatalogEntry(id, name);
    entry.plugin.publisher.name = "Example Labs";
    entry.plugin.description = name + " keeps your notes in order and syncs them between your machines.";
    entry.plugin.category = "productivity";
    entry.plugin.versions = std::move(versions);
    return entry;
}

CatalogVersion versionOf(const std::string& id, const std::string& name, const std::string& version,
                         UpdateChannel channel, std::vector<PluginPermissionDeclaration> permissions = {},
                         bool yanked = false)
{
    CatalogVersion made;
    made.version = version;
    made.channel = channel;
    made.manifest = marketManifest(id, name, std::move(permissions), version);
    // In decimal megabytes this is 2,400,000 / 1,000,000 = 2.4, which the install sheet test
    // expects as "2.4 MB". Change both together.
    made.size = 2'400'000;
    made.yanked = yanked;
    return made;
}

// Holds the parent window that a test's sheets share and the helpers that fill the model and open
// an install sheet.
class MarketSheetTest : public WindowTest {
protected:
    /// Lets the controls' fades (the selected segment) finish before a screenshot.
    static void settleAnimations() { QTest::qWait(600); }

    /// A model whose market lists a plug-in in each state the sheets tell apart.
    FakeModel startModel()
    {
        // Fresh and Plain are not installed, one with permissions and one without. Current is
        // installed at the listed 1.0.0, while Outdated has 1.0.0 against a listed 2.0.0.
        // Prerelease has a beta and a yanked stable version, so it has no stable version left to
        // offer. The table of cases and the screenshot test's count of five depend on this list.
        FakeModel fake = makeModel([](FakeServices& services) {
            services.setCatalog({
                entryWith("cn.example.fresh", "Fresh Notes",
                          {versionOf("cn.example.fresh", "Fresh Notes", "1.2.0", UpdateChannel::stable,
                                     {declaration("files.user-selected.read", PermissionRisk::medium, "opens your notes"),
                                      declaration("cn.example.unknown", PermissionRisk::low, "its own thing")})}),
                entryWith("cn.example.plain", "Plain", {versionOf("cn.example.plain", "Plain", "1.0.0", UpdateChannel::stable)}),
                entryWith("cn.example.current", "Current", {versionOf("cn.example.current", "Current", "1.0.0", UpdateChannel::stable)}),
                entryWith("cn.example.outdated", "Outdated",
                          {versionOf("cn.example.outdated", "Outdated", "2.0.0", UpdateChannel::stable)}),
                entryWith("cn.example.prerelease", "Prerelease",
                          {versionOf("cn.example.prerelease", "Prerelease", "2.0.0", UpdateChannel::beta),
                           versionOf("cn.example.prerelease", "Prerelease", "1.0.0", UpdateChannel::stable, {}, true)}),
            });
            services.setInstalled({fakeInstallation("cn.example.current", "Current", "1.0.0"),
                                   fakeInstallation("cn.example.outdated", "Outdated", "1.0.0", false)});
            // Only Outdated has an update seeded, and it is the one case below that expects an
            // update button.
            services.setUpdates({updateOf("cn.example.outdated")});
        });
        bool done = false;
        fake.model->refresh(true, [&done] { done = true; });
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // compiles only in a function returning void.
        EXPECT_TRUE(handleEventsUntil([&done] { return done; }));
        return fake;
    }

    // Stores the request in the model first and builds the sheet from the stored one, so the two
    // match when the sheet closes. The call replaces any request stored before, even if that
    // request's sheet is still open.
    InstallSheet& showInstallSheet(TessraAppModel& model, const std::string& pluginID)
    {
        // The first call creates the parent window and later calls reuse it, unless the test has
        // set `window` itself.
        if (!window)
            window = &showInWindow(new QWidget);
        model.setInstallRequest(TessraAppModel::InstallRequest{pluginID});
        auto* sheet = new InstallSheet(&model, *model.installRequest(), window);
        sheet->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        return *sheet;
    }

    // Null until a test or showInstallSheet sets it. Tests that build a PermissionSheet on it must
    // make sure that has happened.
    QWidget* window = nullptr;
};

TEST_F(MarketSheetTest, TheInstallSheetOffersWhatFitsThePluginsState)
{
    FakeModel fake = startModel();
    // `details` selects one of two exclusive states, the details or the waiting view. An empty
    // `installedPill` means that no pill may exist at all.
    struct Case {
        std::string id;
        std::vector<QString> buttons;
        bool details;
        QString installedPill;
    };
    const std::vector<Case> cases{
        {"cn.example.fresh", {"cancelButton", "installButton"}, true, {}},
        {"cn.example.current", {"cancelButton", "openButton"}, true, "1.0.0"},
        {"cn.example.outdated", {"cancelButton", "updateButton", "openButton"}, true, "1.0.0"},
        // Only beta and withdrawn versions: the waiting state, with Install still offered.
        {"cn.example.prerelease", {"cancelButton", "installButton"}, false, {}},
        // Not listed: the id as title, the waiting state, only Cancel.
        {"cn.example.unlisted", {"cancelButton"}, false, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.id);
        InstallSheet& sheet = showInstallSheet(*fake.model, row.id);
        EXPECT_EQ(buttonRow(sheet), row.buttons);
        EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("sheetDetails")) != nullptr, row.details);
        // Checked apart from the details, so a sheet that shows both views or neither fails.
        EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("sheetWaiting")) != nullptr, !row.details);
        auto* pill = sheet.findChild<QWidget*>(QStringLiteral("installedPill"));
        EXPECT_EQ(pill != nullptr, !row.installedPill.isEmpty());
        if (pill) {
            // The expected text goes through the same format key, with the version isolated, so
            // only the version is fixed here and not the sentence around it.
            EXPECT_EQ(textOf(*pill, "statusPillText"),
                      QString::fromStdString(L10n::format("components.install.installed", {L10n::isolated(row.installedPill.toStdString())})));
        }
        EXPECT_EQ(sheet.width(), InstallSheet::kWidth);
        // Closes this sheet and clears its request, so the next row starts with no other sheet
        // open.
        sheet.reject();
    }
    EXPECT_EQ(textOf(showInstallSheet(*fake.model, "cn.example.unlisted"), "sheetTitle"), QStringLiteral("cn.example.unlisted"));
}

TEST_F(MarketSheetTest, TheInstallSheetListsTheLatestStableVersionAndItsCapabilities)
{
    FakeModel fake = startModel();
    InstallSheet& sheet = showInstallSheet(*fake.model, "cn.example.fresh");
    // Each field has an inner label named "labelText", so the search starts at the field's own
    // widget. Started at the sheet, it would find just one of them, whichever field was meant.
    EXPECT_EQ(textOf(*sheet.findChild<QWidget*>(QStringLiteral("sheetVersion")), "labelText"), QStringLiteral("v1.2.0"));
    EXPECT_EQ(textOf(*sheet.findChild<QWidget*>(QStringLiteral("sheetSize")), "labelText"), QStringLiteral("2.4 MB"));
    // This literal holds only in Chinese, and the test switches no language itself.
    EXPECT_EQ(textOf(*sheet.findChild<QWidget*>(QStringLiteral("sheetChannel")), "labelText"), QStringLiteral("稳定版"))
        << "the channel by its name, not its raw value";
    std::vector<QString> names;
    std::vector<PermissionRisk> risks;
    // Equal positions collapse into one element, so a size of 1 means that the names line up. With
    // no rows at all the size is 0, which fails as well.
    std::set<int> nameColumns;
    for (QWidget* row : sheet.findChildren<QWidget*>(QStringLiteral("permissionRow"))) {
        names.push_back(textOf(*row, "capabilityName"));
        risks.push_back(row->findChild<RiskBadge*>()->risk());
        const auto* name = row->findChild<QWidget*>(QStringLiteral("capabilityName"));
        // Mapped to the sheet, because a position relative to the row could not be compared
        // between rows.
        nameColumns.insert(name->mapTo(&sheet, QPoint(0, 0)).x());
    }
    EXPECT_EQ(nameColumns.size(), 1U) << "the names beside badges of different widths line up";
    EXPECT_EQ(names, (std::vector<QString>{QString::fromStdString(displayName(Capability::filesUserSelectedRead)),
                                           QStringLiteral("cn.example.unknown")}))
        << "an unknown capability shows its raw id";
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into further macro arguments.
    EXPECT_EQ(risks, (std::vector<PermissionRisk>{PermissionRisk::medium, PermissionRisk::low}));
    sheet.reject();

    InstallSheet& plain = showInstallSheet(*fake.model, "cn.example.plain");
    EXPECT_EQ(textOf(plain, "noPermissions"), host("components.install.noPermissions"));
}

TEST_F(MarketSheetTest, InstallSheetButtonsHandTheWorkToTheModelAndCloseAtOnce)
{
    FakeModel fake = startModel();
    InstallSheet& install = showInstallSheet(*fake.model, "cn.example.fresh");
    QTest::mouseClick(install.findChild<QAbstractButton*>(QStringLiteral("installButton")), Qt::LeftButton);
    // Checked without running the event loop in between: the click itself must close the sheet and
    // clear the request. The installation may end later and is awaited below.
    EXPECT_FALSE(install.isVisible());
    EXPECT_FALSE(fake.model->installRequest());
    ASSERT_TRUE(handleEventsUntil([&] { return fake.model->installation("cn.example.fresh").has_value(); }));

    InstallSheet& update = showInstallSheet(*fake.model, "cn.example.outdated");
    QTest::mouseClick(update.findChild<QAbstractButton*>(QStringLiteral("updateButton")), Qt::LeftButton);
    EXPECT_FALSE(update.isVisible());
    ASSERT_TRUE(handleEventsUntil([&] { return fake.services->count("updateFromRepository") == 1; }));
    // The counted call shows only that the update was started. Waiting until nothing is busy lets
    // it end before another sheet opens for the same plug-in.
    ASSERT_TRUE(handleEventsUntil([&] { return fake.model->busy().empty(); }));

    // Open selects even a disabled plug-in, which has no sidebar entry.
    InstallSheet& open = showInstallSheet(*fake.model, "cn.example.outdated");
    QTest::mouseClick(open.findChild<QAbstractButton*>(QStringLiteral("openButton")), Qt::LeftButton);
    EXPECT_FALSE(open.isVisible());
    EXPECT_EQ(fake.model->selection(), TessraAppModel::Selection::tool("cn.example.outdated"));
}

TEST_F(MarketSheetTest, AWaitingInstallSheetShowsTheDetailsOnceARefreshListsThePlugin)
{
    FakeModel fake = startModel();
    // startModel does not list this id, so the sheet begins in the waiting state.
    InstallSheet& sheet = showInstallSheet(*fake.model, "cn.example.late");
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("sheetWaiting")), nullptr);

    // The plug-in is added in the services first; the refresh below brings it into the model while
    // the sheet stays open.
    fake.services->setCatalog({entryWith("cn.example.late", "Late", {versionOf("cn.example.late", "Late", "1.0.0",
                                                                               UpdateChannel::stable)})});
    bool done = false;
    fake.model->refresh(true, [&done] { done = true; });
    ASSERT_TRUE(handleEventsUntil([&done] { return done; }));
    // A wait of its own, since the sheet may swap its view only after the refresh callback has
    // run.
    ASSERT_TRUE(handleEventsUntil([&] { return sheet.findChild<QWidget*>(QStringLiteral("sheetDetails")) != nullptr; }));
    EXPECT_EQ(textOf(sheet, "sheetTitle"), QStringLiteral("Late"));
    EXPECT_EQ(buttonRow(sheet), (std::vector<QString>{"cancelButton", "installButton"}));
}

TEST_F(MarketSheetTest, ClosingASheetClearsTheModelsMemberOnlyWhileItHoldsThatSheetsRequest)
{
    FakeModel fake = startModel();
    InstallSheet& older = showInstallSheet(*fake.model, "cn.example.fresh");
    // The model holds one install request at a time, so this one replaces the first while the
    // older sheet is still open.
    InstallSheet& newer = showInstallSheet(*fake.model, "cn.example.plain");
    older.reject();
    ASSERT_TRUE(fake.model->installRequest());
    EXPECT_EQ(fake.model->installRequest()->id, "cn.example.plain") << "the older sheet leaves the newer request";
    newer.reject();
    EXPECT_FALSE(fake.model->installRequest());

    TessraAppModel::PermissionRequest first{.id = Uuid::random(), .pluginID = "cn.example.fresh", .name = "Fresh",
                                            .version = std::nullopt, .permissions = {}, .isUpdate = false};
    // A copy that differs only in its id. If closing compared the plug-in instead of the id, the
    // first sheet would wrongly clear the second request.
    TessraAppModel::PermissionRequest second = first;
    second.id = Uuid::random();
    fake.model->setPermissionRequest(first);
    // The sheets in this part live on the stack although they have a parent. They are destroyed at
    // the end of the test, and a QObject leaves its parent when destroyed, so the window does not
    // delete them again.
    PermissionSheet firstSheet(fake.model.get(), first, window);
    fake.model->setPermissionRequest(second);
    firstSheet.reject();
    ASSERT_TRUE(fake.model->permissionRequest());
    EXPECT_EQ(fake.model->permissionRequest()->id, second.id);
    PermissionSheet secondSheet(fake.model.get(), second, window);
    secondSheet.reject();
    EXPECT_FALSE(fake.model->permissionRequest());
}

TEST_F(MarketSheetTest, ThePermissionSheetNamesTheRequestAndItsCapabilitiesInOrder)
{
    FakeModel fake = startModel();
    // Set by hand because this test never calls showInstallSheet, which would otherwise create the
    // parent.
    window = &showInWindow(new QWidget);
    struct Case {
        bool isUpdate;
        const char* title;
        const char* grant;
    };
    // Only the title and the grant button depend on `isUpdate`; the remaining expectations hold
    // for installing and updating alike.
    for (const Case& row : {Case{false, "components.permission.installTitle", "components.permission.grantInstall"},
                            Case{true, "components.permission.updateTitle", "components.permission.grantUpdate"}}) {
        const TessraAppModel::PermissionRequest request{
            .id = Uuid::random(),
            .pluginID = "cn.example.fresh",
            .name = "Fresh Notes",
            .version = std::nullopt,
            .permissions = {declaration("hosts.read", PermissionRisk::medium, "shows the entries"),
                            declaration("hosts.write", PermissionRisk::high, "adds the entries you choose"),
                            declaration("cn.example.unknown", PermissionRisk::high, "its own thing")},
            .isUpdate = row.isUpdate};
        // This request is never stored in the model: the sheet must fill itself from the request
        // passed to it.
        PermissionSheet sheet(fake.model.get(), request, window);
        sheet.show();
        EXPECT_EQ(textOf(sheet, "sheetTitle"), host(row.title));
        EXPECT_EQ(textOf(sheet, "sheetPluginName"), QStringLiteral("Fresh Notes"));
        EXPECT_EQ(sheet.findChild<QAbstractButton*>(QStringLiteral("grantButton"))->text(), host(row.grant));
        std::vector<PermissionRisk> risks;
        std::vector<QString> names;
        // The id has a label of its own, so it is expected raw for known capabilities too, whose
        // names are translated.
        std::vector<QString> ids;
        for (QWidget* permission : sheet.findChildren<QWidget*>(QStringLiteral("permissionRow"))) {
            risks.push_back(permission->findChild<RiskBadge*>()->risk());
            names.push_back(textOf(*permission, "capabilityName"));
            ids.push_back(textOf(*permission, "capabilityID"));
        }
        // The order is that of the request. Medium comes first here, so sorting by descending risk
        // would show up.
        EXPECT_EQ(risks, (std::vector<PermissionRisk>{PermissionRisk::medium, PermissionRisk::high, PermissionRisk::high}));
        EXPECT_EQ(RiskBadge::color(risks[0]), RiskBadge::color(PermissionRisk::medium));
        EXPECT_NE(RiskBadge::color(PermissionRisk::medium), RiskBadge::color(PermissionRisk::high));
        EXPECT_EQ(names.back(), QStringLiteral("cn.example.unknown")) << "an unknown id is its own name";
        EXPECT_EQ(ids, (std::vector<QString>{"hosts.read", "hosts.write", "cn.example.unknown"}));
        EXPECT_EQ(sheet.width(), PermissionSheet::kWidth);
        sheet.reject();
    }
}

/// Screenshots for a person, in both languages: the market's grid and rows, and both sheets.
TEST_F(MarketSheetTest, Screenshots)
{
    inEachLanguage([&](const std::string&) {
        FakeModel fake = startModel();
        auto* page = new MarketPage(fake.model.get());
        QWidget& shown = showInWindow(page, {1180, 760});
        // Five is the number of entries in startModel's catalogue. The wait allows for entries
        // that are built only as the event loop runs.
        ASSERT_TRUE(handleEventsUntil([&] { return page->entries()->builtEntries().size() == 5; }));
        settleAnimations();
        saveScreenshot(shown, "market-grid");
        page->setMarketLayout(MarketPage::Layout::list);
        ASSERT_TRUE(handleEventsUntil([&] { return page->entries()->builtEntries().size() == 5; }));
        settleAnimations();
        saveScreenshot(shown, "market-rows");

        // Makes showInstallSheet use the market page's window instead of an empty one. On the
        // second language it also replaces the pointer left from the first.
        window = &shown;
        InstallSheet& install = showInstallSheet(*fake.model, "cn.example.fresh");
        saveScreenshot(install, "install-sheet");
        install.reject();

        const TessraAppModel::PermissionRequest request{
            .id = Uuid::random(),
            .pluginID = "cn.example.fresh",
            .name = "Fresh Notes",
            .version = std::nullopt,
            .permissions = {declaration("hosts.read", PermissionRisk::medium, "shows the current entries"),
                            declaration("hosts.write", PermissionRisk::high, "adds the entries you choose")},
            .isUpdate = false};
        PermissionSheet permission(fake.model.get(), request, &shown);
        permission.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&permission));
        saveScreenshot(permission, "permission-sheet");
        permission.reject();
    });
}

} // namespace
} // namespace tessra::test
