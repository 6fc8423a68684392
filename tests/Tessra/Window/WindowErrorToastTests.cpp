/*
 * Checks the text and style of the toasts a failed service call leads to, in each language the
 * fixture offers. The fake services throw a chosen exception, the model turns it into a toast, and
 * shownToast() reads what the window displays.
 */
#include "tests/Tessra/Window/RootViewFixture.h"

#include "InterfaceKit/TessraUI/TessraToastView.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/PluginUpToDate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tessra::test {
namespace {

/// The text of the toast the window shows now, or empty.
QString shownToast(const QWidget& window)
{
    // Hidden toast views are passed over. An empty result therefore means "nothing shown yet",
    // which the waits below rely on.
    for (auto* view : window.findChildren<TessraToastView*>()) {
        if (view->isVisible())
            return view->toast().text;
    }
    return {};
}

TEST_F(RootViewTest, ErrorToastsSpeakTheWindowsLanguage)
{
    // The error is thrown with Chinese text in both rounds, so the English round passes only if
    // the inner message is translated along with the prefix.
    const std::map<std::string, QString> expected{
        {"zh_CN", QStringLiteral("仓库不可用：网络异常，请稍后重试：无法连接服务器（127.0.0.1:9）")},
        {"en", QStringLiteral("Repository unavailable: Network problem; try again later: Cannot connect to the "
                              "server (127.0.0.1:9)")},
    };
    inEachLanguage([&](const std::string& language) {
        seed = [](FakeServices& fake) {
            fake.fail("allPlugins", std::make_exception_ptr(TessraError::repositoryUnavailable(
                                        "网络异常，请稍后重试：无法连接服务器（127.0.0.1:9）")));
        };
        showAndSettle();
        ASSERT_TRUE(handleEventsUntil([&] { return !shownToast(window()).isEmpty(); })) << "no toast";
        EXPECT_EQ(shownToast(window()), expected.at(language));
        // The condition never holds, so events are handled until the limit of 400 runs out, before
        // the screenshot.
        handleEventsUntil([] { return false; }, 400);
        EXPECT_FALSE(saveScreenshot(window(), "error-toast").isEmpty());
        destroyWindows();
    });
}

TEST_F(RootViewTest, ACheckThatFindsNothingNewerIsAnInformationToast)
{
    inEachLanguage([&](const std::string&) {
        showAndSettle();
        // Set after the window is up, since `services` exists only with its model, and again per
        // language.
        services->fail("updateFromRepository", std::make_exception_ptr(PluginUpToDate(kNotesID, "1.0.0", "1.0.0")));
        bool done = false;
        model().update(kNotesID, false, [&done] { done = true; });
        ASSERT_TRUE(handleEventsUntil([&] { return done && !shownToast(window()).isEmpty(); }));
        EXPECT_EQ(shownToast(window()), QString::fromStdString(L10n::format("app.banner.upToDate", {L10n::isolated("Notes")})));
        // The call threw, yet the style must be info, not error.
        EXPECT_EQ(model().toasts().toast()->style, TessraToast::Style::info);
        handleEventsUntil([] { return false; }, 400);
        EXPECT_FALSE(saveScreenshot(window(), "up-to-date-toast").isEmpty());
        destroyWindows();
    });
}

} // namespace
} // namespace tessra::test
