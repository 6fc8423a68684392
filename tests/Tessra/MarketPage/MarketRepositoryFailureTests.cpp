/*
 * Seeds fake services with failing repositories, refreshes the model and checks the failure lines
 * that the market page shows. Both tests build the page only after the refresh callback has fired,
 * which they await by running the event loop. The first checks wording and position in each
 * language, with entries and without. The second keeps one page open and expects its lines to go
 * after a later refresh that reports no failure.
 */
#include "Tessra/Pages/Market/MarketEntryGrid.h"
#include "Tessra/Pages/Market/MarketPage.h"
#include "Tessra/Pages/Market/RepositoryFailureList.h"

#include "Platform/Http/HttpError.h"
#include "TessraCore/Foundation/TessraError.h"

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace tessra::test {
namespace {

// The error travels as an exception_ptr, so an HttpError and a TessraError can sit in the same
// list and keep their own types.
RepositoryFailure failureOf(std::string id, std::string name, std::exception_ptr error)
{
    RepositoryFailure failure;
    failure.repository.id = std::move(id);
    failure.repository.name = std::move(name);
    failure.error = std::move(error);
    return failure;
}

using MarketRepositoryFailureTest = WindowTest;

TEST_F(MarketRepositoryFailureTest, EachFailingRepositoryIsNamedAboveTheEntriesOrTheEmptyState)
{
    // U+2068 and U+2069 are the Unicode isolates that keep a name's text direction from affecting
    // the sentence around it. The name "<b>Team</b>" must appear with its tags as plain text, and
    // the detail seeded in Chinese is expected translated in the English line, while the
    // repository's own name stays as it is.
    const std::map<std::string, QStringList> expected{
        {"zh_CN", {QStringLiteral("仓库“\u2068官方仓库\u2069”：无法连接服务器（api.example.com）"),
                   QStringLiteral("仓库“\u2068<b>Team</b>\u2069”：仓库不可用：仓库返回非 2xx 响应")}},
        {"en", {QStringLiteral("Repository “\u2068官方仓库\u2069”: Cannot connect to the server (api.example.com)"),
                QStringLiteral("Repository “\u2068<b>Team</b>\u2069”: Repository unavailable: The repository answered with a "
                               "non-2xx status")}},
    };
    inEachLanguage([&](const std::string& language) {
        for (const bool withEntries : {true, false}) {
            FakeModel fake = makeModel([withEntries](FakeServices& services) {
                if (withEntries)
                    services.setCatalog({fakeCatalogEntry("cn.example.notes", "Notes")});
                services.setRepositoryFailures(
                    {failureOf("official", "官方仓库",
                               std::make_exception_ptr(HttpError(HttpError::Kind::cannotConnect, "api.example.com"))),
                     failureOf("team", "<b>Team</b>",
                               std::make_exception_ptr(TessraError::repositoryUnavailable("仓库返回非 2xx 响应")))});
            });
            bool done = false;
            fake.model->refresh(true, [&done] { done = true; });
            ASSERT_TRUE(handleEventsUntil([&done] { return done; }));
            auto* page = new MarketPage(fake.model.get());
            QWidget& window = showInWindow(page);
            RepositoryFailureList* failures = page->repositoryFailures();
            ASSERT_NE(failures, nullptr);
            EXPECT_TRUE(failures->isVisible());
            EXPECT_EQ(failures->lines(), expected.at(language));
            QWidget* empty = page->findChild<QWidget*>(QStringLiteral("marketEmpty"));
            ASSERT_NE(empty, nullptr);
            EXPECT_EQ(empty->isVisible(), !withEntries);
            // QRect::bottom() is top + height - 1, so a list at 0 with height 40 ends at 39 and
            // passes against a neighbour that starts at 40.
            EXPECT_LE(failures->geometry().bottom(), (withEntries ? static_cast<QWidget*>(page->entries()) : empty)->geometry().top());
            if (withEntries)
                saveScreenshot(window, "market-repository-failures");
            // The page was given a raw pointer to the model, so it must be gone before `fake` ends
            // with this iteration.
            destroyWindows();
        }
    });
}

TEST_F(MarketRepositoryFailureTest, TheLinesGoOnceEveryRepositoryAnswers)
{
    FakeModel fake = makeModel([](FakeServices& seeded) {
        seeded.setRepositoryFailures({failureOf("official", "Official", std::make_exception_ptr(
                                                                            TessraError::repositoryUnavailable("x")))});
    });
    // The callback writes to a local through a reference, so the wait has to come before the
    // return.
    const auto refreshed = [&] {
        bool done = false;
        fake.model->refresh(true, [&done] { done = true; });
        return handleEventsUntil([&done] { return done; });
    };
    ASSERT_TRUE(refreshed());
    auto* page = new MarketPage(fake.model.get());
    showInWindow(page);
    EXPECT_TRUE(page->repositoryFailures()->isVisible());
    // The page is not rebuilt here: the one already showing has to follow the model.
    fake.services->setRepositoryFailures({});
    ASSERT_TRUE(refreshed());
    EXPECT_FALSE(page->repositoryFailures()->isVisible());
    EXPECT_TRUE(page->repositoryFailures()->lines().isEmpty());
}

} // namespace
} // namespace tessra::test
