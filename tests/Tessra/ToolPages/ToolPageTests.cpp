/*
 * Opens tool pages over the real model and checks which layout a plug-in gets and which banners or
 * cards surround it. A test hands its records and built-ins to startModel, because they must be in
 * place before the start-up load, and then opens a page with showPage. Later changes go through
 * the model or the page's own buttons, and the open page has to follow them without being created
 * again. Such changes arrive through the event loop, so the tests handle events until a condition
 * holds before they look at the widgets.
 */
#include "Tessra/Pages/Tool/ToolPage.h"

#include "InterfaceKit/TessraUICore/PerceivedErrorCard.h"
#include "InterfaceKit/TessraUICore/TessraLinkButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Tool/UISchemaView.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Package/UISchema.h"

#include "tests/Tessra/ToolPages/ToolPageFixture.h"
#include "tests/TessraCore/Runtime/RuntimeFixtures.h"

#include <QLayout>

namespace tessra::test {
namespace {

using Layout = ToolPage::Layout;

// One page with one untitled text section. That is enough for a plug-in to get the schema view,
// whereas a schema whose page list is empty leads to the placeholder.
UISchema onePageSchema()
{
    UISchema schema;
    schema.pages.push_back(UISchemaPage{"main", "Main", {UISchemaSection{UISchemaTextSection{std::nullopt, "正文"}}}});
    return schema;
}

// Builds a registry record without installing a library for it. A dynamicLibrary record made here
// therefore stays unloaded, which is what the "library that is not loaded" case needs. Leaving out
// `ui` means no schema at all, which differs from passing a UISchema with no pages.
PluginInstallation record(const std::string& id, PluginRuntimeType type, std::optional<UISchema> ui = std::nullopt)
{
    PluginInstallation installation = test::installation(id, type, std::nullopt);
    installation.manifest.ui = std::move(ui);
    return installation;
}

// Gives an empty string when the page has no placeholder, so a search for a runtime name in it
// fails as an ordinary expectation instead of dereferencing null.
QString placeholderText(const ToolPage& page)
{
    const auto* description = page.findChild<TessraText*>(QStringLiteral("toolPage.placeholderDescription"));
    return description ? description->fullText() : QString();
}

class ToolPageStates : public ToolPageTest {};

TEST_F(ToolPageStates, APluginThatIsNotInstalledShowsOnlyTheNotInstalledState)
{
    inEachLanguage([&](const std::string&) {
        // Started inside the callback so that the model, and the texts it produces while loading,
        // belong to the language under test.
        startModel();
        ToolPage& page = showPage("cn.example.missing");
        EXPECT_EQ(page.layoutKind(), Layout::notInstalled);
        auto* view = child<ContentUnavailableView>(page, QStringLiteral("toolPage.notInstalled"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->title().toStdString(), L10n::string("tool.notInstalled.title"));
        EXPECT_EQ(page.findChild<PageToolbar*>(), nullptr) << "no title from a manifest";
        // Neither the disabled banner nor the error card may appear here, since both describe an
        // installed plug-in's record and this identifier has none.
        EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("toolPage.disabledBanner")), nullptr);
        EXPECT_EQ(page.findChild<PerceivedErrorCard*>(), nullptr);
        saveScreenshot(*page.window(), "tool-not-installed");
    });
}

// Runs one table of plug-ins through a single model. The pairs in it show the order of choice:
// "cn.example.native" has a view and gets the native layout, while the sample library has none and
// falls through to its schema. An XPC service gets a schema view or a placeholder depending on
// whether its record carries a schema.
TEST_F(ToolPageStates, ThePageIsChosenByPageIdentifierThenNativeViewThenSchema)
{
    struct Case {
        const char* name;
        std::string pluginID;
        Layout layout;
        const char* shown; // object name of the page shown
        // The runtime's name expected in the placeholder text; null for the cases that show a real
        // page, which skips that check.
        const char* placeholderRuntime = nullptr;
    };
    const std::vector<Case> cases{
        {"built-in with a UI schema", std::string(kCommandsID), Layout::scroll, "schemaView"},
        {"launcher page", "cn.example.launcher", Layout::scroll, "toolPage.builtin.launcher"},
        {"system information page", "cn.example.systeminfo", Layout::scroll, "toolPage.builtin.systemInfo"},
        {"security fix page", "cn.example.securityfix", Layout::scroll, "toolPage.builtin.securityFix"},
        {"app manager page", "cn.example.appmanager", Layout::scroll, "toolPage.builtin.appManager"},
        {"storage cleaner page", "cn.example.storage", Layout::scroll, "toolPage.builtin.storageCleaner"},
        {"multi-app page", "cn.example.multiapp", Layout::multiApp, "toolPage.multiApp"},
        {"unknown page identifier", "cn.example.unknownpage", Layout::scroll, "toolPage.placeholder", "原生"},
        {"library with a view", "cn.example.native", Layout::native, "nativePluginPage"},
        {"library without a view, with a schema", "cn.tessra.plugin.sample", Layout::scroll, "schemaView"},
        {"library that is not loaded", "cn.example.unloaded", Layout::scroll, "toolPage.placeholder", "动态库"},
        {"ui-schema with an empty page list", "cn.example.nopages", Layout::scroll, "toolPage.placeholder", "界面描述"},
        {"xpc service without a schema", "cn.example.xpc", Layout::scroll, "toolPage.placeholder", "XPC 服务"},
        {"xpc service with a schema", "cn.example.xpcschema", Layout::scroll, "schemaView"},
    };

    PluginManifest sample = manifestFixture("full.json");
    // The library is installed under the sample manifest's own identifier and version, so the
    // files on disk agree with the manifest that replaces the generated one below.
    PluginInstallation sampleRecord = test::installLibrary(paths(), sample.id, "static_reply_one", sample.version,
                                                           "lib/libsample.so");
    // The full manifest brings the schema. Without it the record would describe a library with
    // neither a view nor a schema, and the case would not reach the schema view.
    sampleRecord.manifest = sample;
    // An engaged schema with zero pages, used for "cn.example.nopages"; it must be treated like a
    // missing page and not drawn as an empty view.
    UISchema empty;
    startModel({test::installLibrary(paths(), "cn.example.native", "complete"), sampleRecord,
                record("cn.example.unloaded", PluginRuntimeType::dynamicLibrary),
                record("cn.example.nopages", PluginRuntimeType::uiSchema, empty),
                record("cn.example.xpc", PluginRuntimeType::xpcService),
                record("cn.example.xpcschema", PluginRuntimeType::xpcService, onePageSchema())},
               {pageDescriptor("cn.example.launcher", "launcher"), pageDescriptor("cn.example.systeminfo", "systemInfo"),
                pageDescriptor("cn.example.securityfix", "securityFix"),
                pageDescriptor("cn.example.appmanager", "appManager"),
                pageDescriptor("cn.example.storage", "storageCleaner"),
                pageDescriptor("cn.example.multiapp", "multiApp"),
                pageDescriptor("cn.example.unknownpage", "unknown")});
    // The pages share one model, so a case must not alter the lists that the cases after it read.
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ToolPage& page = showPage(entry.pluginID);
        EXPECT_EQ(page.layoutKind(), entry.layout);
        EXPECT_NE(page.findChild<QWidget*>(QString::fromLatin1(entry.shown)), nullptr) << entry.shown;
        if (entry.placeholderRuntime) {
            // The runtime by its name in the user's language, never its raw value.
            EXPECT_TRUE(placeholderText(page).contains(QString::fromUtf8(entry.placeholderRuntime)))
                << placeholderText(page).toStdString();
        }
        // The toolbar is expected for placeholders too, because its title comes from the installed
        // record and not from the page below it.
        auto* toolbar = page.findChild<PageToolbar*>();
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->title().toStdString(), model->installation(entry.pluginID)->name());
    }
}

TEST_F(ToolPageStates, ADisabledToolShowsTheBannerUntilEnableHasReloadedTheList)
{
    inEachLanguage([&](const std::string&) {
        startModel();
        // Written before the page is opened, so the banner is there from the first layout; the
        // multi-app test covers switching off a tool whose page is already open.
        markDisabled(kCommandsID);
        ToolPage& page = showPage(std::string(kCommandsID));
        auto* banner = child<QWidget>(page, QStringLiteral("toolPage.disabledBanner"));
        ASSERT_NE(banner, nullptr);
        EXPECT_NE(page.findChild<UISchemaView*>(), nullptr) << "the page stays under the banner";
        saveScreenshot(*page.window(), "tool-disabled");

        click(child<QAbstractButton>(page, QStringLiteral("toolPage.enable")));
        // Enabling takes effect once the model has read its lists again, so the banner outlives
        // the click for a while. Checking straight after the click would see the old state.
        EXPECT_TRUE(handleEventsUntil([&] { return page.findChild<QWidget*>(QStringLiteral("toolPage.disabledBanner")) == nullptr; }));
        EXPECT_TRUE(model->installation(kCommandsID)->enabled);
        EXPECT_NE(page.findChild<UISchemaView*>(), nullptr);
    });
}

TEST_F(ToolPageStates, TheErrorCardShowsTheLastErrorAndOpensTheLogs)
{
    inEachLanguage([&](const std::string&) {
        // Loading a ui-schema record without pages leaves an error on the installation, which
        // gives the card its text without a plug-in that has to crash.
        PluginInstallation broken = record("cn.example.nopages", PluginRuntimeType::uiSchema, UISchema{});
        // A name made of markup shows whether the title is taken literally. If the label guessed
        // its format, the tags would vanish from view and the image would be looked up.
        broken.manifest.name = "<b>x</b><img src=\"y\">";
        startModel({broken});
        ToolPage& page = showPage("cn.example.nopages");
        auto* card = child<PerceivedErrorCard>(page, QStringLiteral("perceivedErrorCard"));
        ASSERT_NE(card, nullptr);
        // The card is compared with the model's stored error, so the test does not depend on the
        // wording or the language of the message.
        EXPECT_EQ(card->message()->fullText().toStdString(), *model->installation("cn.example.nopages")->lastError);
        auto* title = child<TessraText>(page, QStringLiteral("pageToolbarTitle"));
        EXPECT_EQ(title->fullText(), QStringLiteral("<b>x</b><img src=\"y\">"));
        EXPECT_EQ(title->textFormat(), Qt::PlainText);
        saveScreenshot(*page.window(), "tool-error");

        click(card->showLogsButton());
        ASSERT_TRUE(model->logPlugin().has_value());
        EXPECT_EQ(model->logPlugin()->id(), "cn.example.nopages");
    });
}

TEST_F(ToolPageStates, TheMultiAppPageHasItsBannerBlockOnlyWhenDisabledOrFailed)
{
    startModel({}, {pageDescriptor("cn.example.multiapp", "multiApp")});
    ToolPage& enabled = showPage("cn.example.multiapp");
    auto* block = child<QWidget>(enabled, QStringLiteral("toolPage.banners"));
    ASSERT_NE(block, nullptr);
    // The block exists while the tool is enabled and is merely hidden, so tests of its presence
    // have to use isHidden() and not a null check.
    EXPECT_TRUE(block->isHidden());

    markDisabled("cn.example.multiapp");
    // `block` is the pointer found before the change. The page must therefore update this widget
    // in place; building a new one would leave the pointer dangling.
    EXPECT_FALSE(block->isHidden());
    // The bottom margin is 0 while the other three sides have 22, so the block adds no space of
    // its own between the banners and the content under them.
    EXPECT_EQ(block->layout()->contentsMargins(), QMargins(22, 22, 22, 0));
    EXPECT_NE(block->findChild<QWidget*>(QStringLiteral("toolPage.disabledBanner")), nullptr);
}

TEST_F(ToolPageStates, UninstallingTheShownPluginTurnsThePageIntoTheNotInstalledState)
{
    startModel({record("cn.example.xpcschema", PluginRuntimeType::xpcService, onePageSchema())});
    ToolPage& page = showPage("cn.example.xpcschema");
    ASSERT_EQ(page.layoutKind(), Layout::scroll);
    bool removed = false;
    // The callback sets a local flag by reference, which is why the test has to wait for it before
    // it returns. `page` is kept across the removal and must change its layout itself.
    model->uninstall(*model->installation("cn.example.xpcschema"), false, [&] { removed = true; });
    ASSERT_TRUE(handleEventsUntil([&] { return removed; }));
    EXPECT_EQ(page.layoutKind(), Layout::notInstalled);
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("toolPage.notInstalled")), nullptr);
}

TEST_F(ToolPageStates, TheStorageCleanerLinkSelectsTheStorageCleanersPage)
{
    startModel();
    ToolPage& page = showPage(std::string(kCommandsID));
    // Calls the page's method directly, as no widget of the commands page leads there. The result
    // is read from the model's selection, so no storage cleaner page has to be opened.
    page.openStorageCleaner();
    EXPECT_EQ(model->selection(), TessraAppModel::Selection::tool(std::string(StorageCleanerPlugin::pluginID)));
}

} // namespace
} // namespace tessra::test
