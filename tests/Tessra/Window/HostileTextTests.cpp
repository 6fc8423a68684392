#include "tests/Tessra/Window/RootViewFixture.h"

#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/L10n.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tessra::test {
namespace {

// Text from a catalogue or a manifest as the window shows it, one row per hostile form.
TEST_F(RootViewTest, HostileOutsideTextStaysInItsPlace)
{
    const std::string reversed = "\u202Egnp.exe";
    seed = [&](FakeServices& fake) { fake.setCatalog({fakeCatalogEntry("cn.example.reversed", reversed)}); };
    showAndSettle();
    const auto toast = [this] { return model().toasts().toast() ? model().toasts().toast()->text : QString(); };

    const struct {
        const char* what;
        std::function<void()> check;
    } rows[] = {
        {"a name's direction stays inside the sentence",
         [&] {
             bool done = false;
             model().install(std::string("cn.example.reversed"), std::nullopt, true, [&done] { done = true; });
             ASSERT_TRUE(handleEventsUntil([&] { return done; }));
             EXPECT_EQ(toast(), QString::fromStdString(L10n::format(
                                    "app.banner.installed", {"\u2068" + reversed + "\u2069", "\u20681.0.0\u2069"})));
         }},
        {"controls and separators in a one-line label are spaces",
         [&] {
             TessraText label(QStringLiteral("a\nb\u2028c\u0085d\te"));
             label.setMaximumLines(1);
             label.resize(400, 20);
             label.setText(label.fullText());
             EXPECT_EQ(label.text(), QStringLiteral("a b c d e"));
         }},
        {"a link that names no plug-in is refused before any look-up, not repeated",
         [&] {
             const int lookups = services->count("allPlugins");
             bool done = false;
             model().openPlugin(std::string(5000, 'x') + "<b>", [&done] { done = true; });
             ASSERT_TRUE(handleEventsUntil([&] { return done; }));
             EXPECT_EQ(toast(), QString::fromStdString(L10n::string("app.deepLink.invalid")));
             EXPECT_EQ(services->count("allPlugins"), lookups);
         }},
        {"a link longer than an id is refused",
         [&] {
             model().openPlugin(std::string(65, 'a'));
             EXPECT_EQ(toast(), QString::fromStdString(L10n::string("app.deepLink.invalid")));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.check();
    }
}

} // namespace
} // namespace tessra::test
