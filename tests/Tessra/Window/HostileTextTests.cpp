/*
 * Feeds text with direction overrides, control characters and excessive length through the model
 * and its sheets, and checks what the user would read. The rows of one table share a single window
 * and model and run in order: the first installs the plug-in that the next two look up. Expected
 * sentences are built with the same L10n formats as the interface, with outside text wrapped in
 * direction isolates.
 */
#include "tests/Tessra/Window/RootViewFixture.h"

#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Home/AppUpdateCard.h"
#include "Tessra/Pages/Manager/UninstallDialog.h"
#include "Tessra/Pages/Tool/LogsSheet.h"
#include "Tessra/Pages/Update/AppUpdateSheet.h"
#include "TessraCore/Foundation/L10n.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tessra::test {
namespace {

// Text from a catalogue or a manifest as the window shows it, one row per hostile form.
TEST_F(RootViewTest, HostileOutsideTextStaysInItsPlace)
{
    // U+202E forces right-to-left order on what follows, so "gnp.exe" is displayed as "exe.png";
    // without an isolate the rest of the sentence would be turned round as well.
    const std::string reversed = "\u202Egnp.exe";
    seed = [&](FakeServices& fake) { fake.setCatalog({fakeCatalogEntry("cn.example.reversed", reversed)}); };
    showAndSettle();
    const auto toast = [this] { return model().toasts().toast() ? model().toasts().toast()->text : QString(); };
    // U+2068 opens an isolate that takes its direction from its own content and U+2069 closes it,
    // so an override inside ends there.
    const auto inIsolate = [](const std::string& text) { return "\u2068" + text + "\u2069"; };
    const auto shownText = [](const QWidget& root, const char* name) {
        const auto* label = root.findChild<TessraText*>(QString::fromLatin1(name));
        // A missing label gives a readable mismatch instead of a null dereference.
        return label ? label->fullText().toStdString() : std::string("<no label>");
    };

    const struct {
        const char* what;
        // The checks return void because a failing ASSERT returns from the enclosing function;
        // here that ends only the row, and the loop goes on to the next.
        std::function<void()> check;
    } rows[] = {
        {"a name's direction stays inside the sentence",
         [&] {
             bool done = false;
             // The seed only lists the plug-in in the catalogue. This install is what lets the
             // following rows dereference `installation("cn.example.reversed")`, so this row has
             // to stay ahead of them.
             model().install(std::string("cn.example.reversed"), std::nullopt, true, [&done] { done = true; });
             ASSERT_TRUE(handleEventsUntil([&] { return done; }));
             EXPECT_EQ(toast(), QString::fromStdString(L10n::format(
                                    "app.banner.installed", {"\u2068" + reversed + "\u2069", "\u20681.0.0\u2069"})));
         }},
        {"a name's direction stays inside the logs sheet's title",
         [&] {
             const LogsSheet sheet(&model(), *model().installation("cn.example.reversed"));
             EXPECT_EQ(shownText(sheet, "logsSheet.title"), L10n::format("components.logs.title", {inIsolate(reversed)}));
             EXPECT_EQ(sheet.windowTitle().toStdString(), L10n::format("components.logs.title", {inIsolate(reversed)}));
         }},
        {"a name's direction stays inside the uninstall question",
         [&] {
             const UninstallDialog dialog(QString::fromStdString(model().installation("cn.example.reversed")->name()));
             EXPECT_EQ(shownText(dialog, "uninstallMessage"),
                       L10n::format("manager.uninstall.message", {inIsolate(reversed)}));
         }},
        {"a release's version and system stay inside the update texts",
         [&] {
             AppReleaseInfo release;
             // Both strings that come with the release carry an override, while the build is a
             // number and is expected bare, as "7".
             release.version = "\u202E2.0.0";
             release.build = 7;
             release.minMacos = "\u202E99.0";
             services->setAppRelease(release);
             bool done = false;
             model().checkForAppUpdate(true, [&done] { done = true; });
             ASSERT_TRUE(handleEventsUntil([&] { return done; }));
             EXPECT_EQ(toast().toStdString(), L10n::format("appUpdate.available", {inIsolate(release.version)}));

             AppUpdateCard card;
             card.setRelease(release, AppUpdatePhase::idle());
             EXPECT_EQ(shownText(card, "appUpdateDetail"),
                       L10n::format("appUpdate.home.detail", {inIsolate(release.version), "7"}));
             const AppUpdateSheet sheet(&model());
             EXPECT_EQ(shownText(sheet, "appUpdateVersion"),
                       L10n::format("appUpdate.versionLine", {inIsolate(release.version), "7"}));
             // The same sentence is expected twice: in the sheet's minimum system label and as the
             // reason in the failed phase.
             const std::string tooOld = L10n::format("appUpdate.minMacOS", {inIsolate(release.minMacos)});
             EXPECT_EQ(shownText(sheet, "appUpdateMinimumSystem"), tooOld);
             // The fake finds no release compatible: the install fails before any download.
             done = false;
             model().installAppUpdate([&done] { done = true; });
             ASSERT_TRUE(handleEventsUntil([&] { return done; }));
             EXPECT_EQ(model().appUpdatePhase(), AppUpdatePhase::failed(tooOld));
         }},
        {"controls and separators in a one-line label are spaces",
         [&] {
             // The four separators are a line feed, U+2028, U+0085 and a tab; each must become one
             // space, giving "a b c d e".
             TessraText label(QStringLiteral("a\nb\u2028c\u0085d\te"));
             label.setMaximumLines(1);
             label.resize(400, 20);
             // Sets the text again now that the one-line limit is in place, since the constructor
             // received it before the limit.
             label.setText(label.fullText());
             EXPECT_EQ(label.text(), QStringLiteral("a b c d e"));
         }},
        {"a link that names no plug-in is refused before any look-up, not repeated",
         [&] {
             // Earlier work on this model may already have looked plug-ins up, so the row compares
             // against the count taken here rather than against zero.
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
        // Adds the row's description to a failure, which would otherwise not tell which row was
        // running.
        SCOPED_TRACE(row.what);
        row.check();
    }
}

} // namespace
} // namespace tessra::test
