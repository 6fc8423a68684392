/*
 * Opens the page of plug-ins whose interface comes from a library and checks the view, the toolbar
 * items and the search field that result. Each test installs fixture libraries, starts a model
 * with their records and shows a page. The view or its fallback is there as soon as the page is
 * shown, whereas the toolbar arrives later and has to be waited for. What reached the library is
 * checked from its own side, by running commands that answer with what it has recorded.
 */
#include "Tessra/Pages/Tool/NativePluginPage.h"

#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "TessraCore/Host/PluginRuntimeManager.h"

#include "tests/Tessra/ToolPages/ToolPageFixture.h"
#include "tests/TessraCore/Runtime/RuntimeFixtures.h"

#include <QLabel>

namespace tessra::test {
namespace {

// The ID matters beyond naming the record: the "object_view" library reports a negative item count
// under `kObjectID` but fills the toolbar under "cn.example.many".
constexpr const char* kNativeID = "cn.example.native";
constexpr const char* kObjectID = "cn.example.object";

class NativePluginPageTest : public ToolPageTest {
protected:
    // Both libraries are installed each time, so a test picks its case by the ID it passes to
    // `showPage`.
    void startWithLibraries()
    {
        startModel({test::installLibrary(paths(), kNativeID, "complete"),
                    test::installLibrary(paths(), kObjectID, "object_view")});
    }

    /// What the plug-in answers to a command it runs without the dispatcher.
    std::string ask(const std::string& pluginID, const std::string& command)
    {
        return container().runtime().executeDynamic(pluginID, command, {}, paths().dataDirectory(pluginID)).message;
    }

    // Keeps the order in which the page reports its items, so comparing the list checks order as
    // well as number.
    static QStringList toolbarNames(const NativePluginPage& page)
    {
        QStringList names;
        for (const QWidget* item : page.toolbarItems())
            names.push_back(item->objectName());
        return names;
    }
};

TEST_F(NativePluginPageTest, ShowsTheLibrarysViewAndToolbarItemsAndPassesTheSearchText)
{
    inEachLanguage([&](const std::string&) {
        model.reset();
        startWithLibraries();
        ToolPage& page = showPage(kNativeID);
        auto* native = page.findChild<NativePluginPage*>();
        ASSERT_NE(native, nullptr);
        auto* view = child<QWidget>(*native, QStringLiteral("fixture.page"));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(child<QLabel>(*view, QStringLiteral("context"))->text().contains(QString::fromLatin1(kNativeID)))
            << "the view is made for this plug-in";

        // `toolbarItems` is complete only after this; until then the event loop has to run.
        ASSERT_TRUE(handleEventsUntil([&] { return native->toolbarLoaded(); }));
        // Three reported; the third is no widget and is deleted where it arrives.
        EXPECT_EQ(toolbarNames(*native), (QStringList{QStringLiteral("fixture.item.0"), QStringLiteral("fixture.item.1")}));
        for (QWidget* item : native->toolbarItems())
            EXPECT_TRUE(item->isVisible());
        // The library counts its own objects. The one deleted is the third item, which shows that
        // the page disposed of it and did not merely skip it.
        EXPECT_TRUE(QString::fromStdString(ask(kNativeID, "ledger")).endsWith(QStringLiteral("1 deleted")));

        QLineEdit* search = native->searchField();
        ASSERT_NE(search, nullptr);
        // Has to come before any typing: the library keeps the latest text, and an empty answer
        // means "nothing sent" only while nothing was.
        EXPECT_EQ(ask(kNativeID, "last-search"), "") << "the empty text it starts with is not sent";
        QTest::keyClicks(search, QStringLiteral("ab"));
        EXPECT_EQ(ask(kNativeID, "last-search"), "ab");
        search->clear();
        // The answer was "ab" just before, so an empty one now proves that the empty text was
        // sent. No events are handled between `clear` and `ask`, so the page must pass the text on
        // during the change itself, not from a queue.
        EXPECT_EQ(ask(kNativeID, "last-search"), "") << "clearing sends the empty text";
        search->setText(QStringLiteral("<b>视图</b>"));
        // The markup must arrive unchanged, as the user's plain text.
        EXPECT_EQ(ask(kNativeID, "last-search"), "<b>视图</b>");
        saveScreenshot(*page.window(), "tool-native");
    });
}

TEST_F(NativePluginPageTest, AViewThatIsNoWidgetShowsTheFallbackWithTheRuntimesMessage)
{
    inEachLanguage([&](const std::string& language) {
        model.reset();
        startWithLibraries();
        ToolPage& page = showPage(kObjectID);
        auto* native = page.findChild<NativePluginPage*>();
        ASSERT_NE(native, nullptr);
        auto* fallback = child<ContentUnavailableView>(*native, QStringLiteral("nativePluginPage.fallback"));
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(fallback->title(), QStringLiteral("插件界面不可用"));
        // The runtime's message in the window's language.
        const QString message = language == "en"
                                    ? QStringLiteral("The interface entry of plug-in cn.example.object returned no "
                                                     "NSViewController")
                                    : QStringLiteral("插件 cn.example.object 的界面入口没有返回 NSViewController");
        // `contains` leaves room for other text around the runtime's message.
        EXPECT_TRUE(fallback->description().contains(message)) << fallback->description().toStdString();
        EXPECT_EQ(native->searchField(), nullptr) << "no search entry, no search field";

        // A negative item count means none: the single toolbar view stands in.
        ASSERT_TRUE(handleEventsUntil([&] { return native->toolbarLoaded(); }));
        // The toolbar loads although the view failed: the two are independent, and the fallback
        // must not stop the wait above from ending.
        EXPECT_EQ(toolbarNames(*native), QStringList{QStringLiteral("object.toolbar")});
        saveScreenshot(*page.window(), "tool-native-fallback");
    });
}

TEST_F(NativePluginPageTest, NoMoreToolbarItemsAreAskedForThanTheRowHolds)
{
    startModel({test::installLibrary(paths(), "cn.example.many", "object_view")});
    ToolPage& page = showPage("cn.example.many");
    auto* native = page.findChild<NativePluginPage*>();
    ASSERT_NE(native, nullptr);
    ASSERT_TRUE(handleEventsUntil([&] { return native->toolbarLoaded(); }));
    // Fatal on purpose: `back()` on an empty list below would be undefined. The cast matches the
    // unsigned type of `size()`.
    ASSERT_EQ(native->toolbarItems().size(), static_cast<std::size_t>(NativePluginPage::kMaximumToolbarItems));
    // The last item kept carries the text "63", so the cut is made at the end of the row and the
    // earlier items stay.
    EXPECT_EQ(qobject_cast<QLabel*>(native->toolbarItems().back())->text(), QStringLiteral("63"));
}

TEST_F(NativePluginPageTest, AnotherVisitMakesTheViewAndTheToolbarAgain)
{
    startWithLibraries();
    // Both visits use one model and one installed library, so the second page has to ask a library
    // that has already handed out a view and items.
    for (int visit = 0; visit < 2; ++visit) {
        ToolPage& page = showPage(kNativeID);
        auto* native = page.findChild<NativePluginPage*>();
        ASSERT_NE(native, nullptr);
        EXPECT_NE(native->findChild<QWidget*>(QStringLiteral("fixture.page")), nullptr);
        ASSERT_TRUE(handleEventsUntil([&] { return native->toolbarLoaded(); }));
        // Two again on the second visit, not four: items of the earlier page are not carried over.
        EXPECT_EQ(native->toolbarItems().size(), 2u);
        page.window()->close();
    }
}

} // namespace
} // namespace tessra::test
